#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <chrono>
#include <functional>

namespace mqt::testing {

// Runs the user-interface thread's event loop until `done` or a generous
// limit, deleting what asked to be deleted later (a finished capture thread).
inline bool SpinUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds within = std::chrono::seconds(20)) {
  const auto limit = std::chrono::steady_clock::now() + within;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

}  // namespace mqt::testing
