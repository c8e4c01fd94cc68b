/*
 * Backs StepClock with Qt: each timer that NewTimer returns wraps a QTimer member, forwards every
 * call to it and re-emits its timeout as StepTimer::timeout.
 */
#include "shell/step_clock.h"

#include <QTimer>

namespace mqt {
namespace {

class QtStepTimer final : public StepTimer {
 public:
  explicit QtStepTimer(QObject* parent) : StepTimer(parent), timer_(this) {
    connect(&timer_, &QTimer::timeout, this, &StepTimer::timeout);
  }
  void start() override { timer_.start(); }
  void start(int msec) override { timer_.start(msec); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }
  int interval() const override { return timer_.interval(); }
  void setInterval(int msec) override { timer_.setInterval(msec); }
  int remainingTime() const override { return timer_.remainingTime(); }

 private:
  QTimer timer_;
};

}  // namespace

// The timer is a child of `parent`, which deletes it. A new QTimer starts inactive and repeating.
StepTimer* QtStepClock::NewTimer(QObject* parent) { return new QtStepTimer(parent); }

}  // namespace mqt
