/*
 * Keeps one process-wide sink pointer in an atomic whose release store and acquire load let any
 * thread install or call it.
 */
#include "base/log_note.h"

#include <atomic>

namespace mqt {
namespace {

std::atomic<LogSink> installed_sink{nullptr};

}  // namespace

void SetLogSink(LogSink sink) { installed_sink.store(sink, std::memory_order_release); }

void LogNote(LogArea area, LogLevel level, std::string_view message) {
  if (const LogSink sink = installed_sink.load(std::memory_order_acquire); sink != nullptr) {
    sink(area, level, message);
  }
}

}  // namespace mqt
