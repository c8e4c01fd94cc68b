#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/step_clock.h"

namespace mqt::testing {

// A clock that stands still until the test moves it: Advance() handles the
// posted events, then fires every timer that falls due on the way, in the
// order they fall due, as Qt would, with the posted events handled after
// each.
class FakeStepClock final : public StepClock {
 public:
  StepTimer* NewTimer(QObject* parent) override {
    auto* timer = new Timer(*this, parent);
    timers_.emplace_back(timer);
    return timer;
  }

  void Advance(std::chrono::milliseconds by) {
    const std::int64_t until = now_ + by.count();
    QCoreApplication::sendPostedEvents();
    for (;;) {
      Timer* next = nullptr;
      for (const QPointer<Timer>& timer : timers_) {
        if (timer && timer->active_ && timer->due_ <= until &&
            (next == nullptr || timer->due_ < next->due_)) {
          next = timer;
        }
      }
      if (next == nullptr) break;
      now_ = std::max(now_, next->due_);
      next->due_ = now_ + std::max(next->interval_, 1);
      emit next->timeout();
      QCoreApplication::sendPostedEvents();
    }
    now_ = until;
  }
  // Advance() in steps of 10 ms until `done` holds, for at most `longest`.
  bool AdvanceUntil(const std::function<bool()>& done, std::chrono::milliseconds longest) {
    for (std::chrono::milliseconds passed{0}; !done() && passed < longest; passed += kStep) {
      Advance(kStep);
    }
    return done();
  }

 private:
  static constexpr std::chrono::milliseconds kStep{10};

  class Timer final : public StepTimer {
   public:
    Timer(FakeStepClock& clock, QObject* parent) : StepTimer(parent), clock_(clock) {}
    void start() override { start(interval_); }
    void start(int msec) override {
      interval_ = msec;
      active_ = true;
      due_ = clock_.now_ + msec;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int interval() const override { return interval_; }
    void setInterval(int msec) override {
      interval_ = msec;
      if (active_) due_ = clock_.now_ + msec;
    }
    int remainingTime() const override {
      return active_ ? static_cast<int>(due_ - clock_.now_) : -1;
    }

    FakeStepClock& clock_;
    int interval_ = 0;
    bool active_ = false;
    std::int64_t due_ = 0;
  };

  std::int64_t now_ = 0;
  std::vector<QPointer<Timer>> timers_;
};

}  // namespace mqt::testing
