#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>

namespace mqt::testing {

// Runs the event loop until `done` holds (true) or `limit` has passed (false).
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(3)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace mqt::testing
