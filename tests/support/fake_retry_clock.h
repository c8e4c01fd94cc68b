#pragma once

#include <chrono>

#include "base/retry_clock.h"

namespace mqt::testing {

// Time that passes only by sleeping, at once.
class FakeRetryClock : public RetryClock {
 public:
  std::chrono::milliseconds Now() override { return now; }
  void Sleep(std::chrono::milliseconds duration) override {
    now += duration;
    ++sleeps;
  }
  std::chrono::milliseconds now{5000};
  int sleeps = 0;
};

}  // namespace mqt::testing
