/*
 * Catches every note handed to the log sink while a CaughtNotes lives: constructing one empties a
 * single static list shared by all instances and installs Catch as the sink, and destroying it
 * removes the sink. The mutex orders Catch's appends against Taken's reads.
 */
#pragma once

// The notes the core hands to the log (base/log_note.h), caught for a test
// while an instance lives.

#include <mutex>
#include <string>
#include <vector>

#include "base/log_note.h"

namespace mqt::testing {

struct CaughtNote {
  LogArea area;
  LogLevel level;
  std::string message;
  bool operator==(const CaughtNote&) const = default;
};

class CaughtNotes {
 public:
  CaughtNotes() {
    Notes().clear();
    SetLogSink(&Catch);
  }
  ~CaughtNotes() { SetLogSink(nullptr); }
  CaughtNotes(const CaughtNotes&) = delete;
  CaughtNotes& operator=(const CaughtNotes&) = delete;

  // Returns a copy taken under the lock, so later notes do not change it.
  std::vector<CaughtNote> Taken() const {
    std::lock_guard lock(Mutex());
    return Notes();
  }

 private:
  static void Catch(LogArea area, LogLevel level, std::string_view message) {
    std::lock_guard lock(Mutex());
    Notes().push_back({area, level, std::string(message)});
  }
  static std::vector<CaughtNote>& Notes() {
    static std::vector<CaughtNote> notes;
    return notes;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
};

}  // namespace mqt::testing
