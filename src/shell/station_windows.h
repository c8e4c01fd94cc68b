#pragma once

namespace mqt {

class TMainForm;
class TFirstForm;
class TAboutBox;
class TProgressForm;
class TAlarmForm;
class TExpert;
class TEnlargeForm;

template <class T>
using RawPointer = T*;

// The station's seven windows, in the order they are created. Held once as
// raw pointers (how a window reaches the others) and once as owners (kept
// until the program ends); members are destroyed in reverse, the main window
// last.
template <template <class> class Pointer>
struct StationWindowList {
  Pointer<TMainForm> MainForm{};
  Pointer<TFirstForm> FirstForm{};
  Pointer<TAboutBox> AboutBox{};
  Pointer<TProgressForm> ProgressForm{};
  Pointer<TAlarmForm> AlarmForm{};
  Pointer<TExpert> Expert{};
  Pointer<TEnlargeForm> EnlargeForm{};

  bool operator==(const StationWindowList&) const = default;
};

// A window reaches the others only through here, so a test builds just the
// windows it needs and leaves the rest null.
using StationWindows = StationWindowList<RawPointer>;

}  // namespace mqt
