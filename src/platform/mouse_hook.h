#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/driver_setup/present_mice.h"

namespace mqt {

// One mouse move for the report-rate monitor, at `counter`: the performance
// counter's value (PerformanceCounter) when the mouse reported it.
using MoveHandler = std::function<void(std::int64_t counter)>;

// Where the report-rate monitor's moves come from.
struct RateSource {
  enum class Kind {
    kNone,    // nothing to watch: no readable mouse, no X11 display
    kEvdev,   // the mice's own reports, read from their event nodes
    kXInput,  // the desktop's pointer motion (XInput2 raw motion)
  };
  Kind kind = Kind::kNone;
  int mice = 0;  // kEvdev: the mice read

  // For the log: "evdev: 2 mice", "XInput2 raw motion", "none".
  std::string Describe() const;
  friend bool operator==(const RateSource&, const RateSource&) = default;
};

// The report-rate monitor's mouse hook; destroying it removes it.
//
// Whenever at least one event node of an attached mouse can be read, it reads
// every such node and counts each frame with relative motion as one move,
// exactly as the capture makes its reports (EvdevFrameAssembler), timed by the
// kernel's stamp. Motion that no mouse reported (injected by a program) is not
// counted then. Only when no mouse node can be read does it watch XInput2 raw
// motion on the X11 root window: every mouse and injected motion, timed when
// the event is handled; on Xwayland only while the pointer is over a window
// of the station. Without either it watches nothing (kNone).
class MouseHook {
 public:
  virtual ~MouseHook() = default;
  virtual RateSource Source() const = 0;
  // A mouse was plugged in or out: enumerates the mice again, reads the new
  // ones and forgets the gone ones, and changes the source when that
  // changes it.
  virtual void MiceChanged() = 0;
};

// An event node opened for the hook.
struct OpenedEventNode {
  int fd = -1;  // non-blocking, read-only; -1 when it cannot be read
  // Whether the kernel stamps its events with CLOCK_MONOTONIC (the
  // performance counter's clock); otherwise they carry the wall clock.
  bool monotonic = false;
};

// Something the hook watches; destroying it stops watching.
class MotionWatch {
 public:
  virtual ~MotionWatch() = default;
};

// What the hook is built from. InstallMouseHook fills in the real ones for
// the parts left empty.
struct MouseHookParts {
  // The attached mice with their event nodes: AttachedMice().
  std::function<std::vector<PresentMouse>()> mice;
  // Opens a mouse's event node for reading: OpenEventNodeForHook.
  std::function<OpenedEventNode(const std::string& node)> open_node;
  // Watches XInput2 raw motion on the application's X11 connection; null
  // where there is none (WatchXInputRawMotion).
  std::function<std::unique_ptr<MotionWatch>(MoveHandler)> watch_desktop;
};

// With this environment variable "desktop" the hook reads the desktop's raw
// motion only and opens no mouse's event node: for a test bed whose nodes
// hand all their readers one shared stream (umockdev's), where the hook
// would take reports from the test's capture. A kernel's node gives every
// reader its own copy.
inline constexpr const char* kRateSourceVariable = "MQT_RATE_SOURCE";

// Opens `node` read-only and non-blocking and asks the kernel to stamp its
// events with CLOCK_MONOTONIC.
OpenedEventNode OpenEventNodeForHook(const std::string& node);

// Installs the mouse hook on the user-interface thread: the event nodes are
// read on a thread of the hook's own, so a fast mouse costs the windows
// nothing per report; `on_move` runs on the user-interface thread for every
// move, in order, the moves of each 20 ms or so handed over together, `on_source_changed` each time
// Source() changes after the installation (a mouse plugged in or out, or one that could no longer
// be read). The XInput2 part needs a QGuiApplication on X11.
std::unique_ptr<MouseHook> InstallMouseHook(MoveHandler on_move,
                                            std::function<void()> on_source_changed = {},
                                            MouseHookParts parts = {});

}  // namespace mqt
