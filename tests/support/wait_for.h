#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace mqt::testing {

// Waits, without an event loop, until `done` holds or a generous limit has
// passed; for work another thread does.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace mqt::testing
