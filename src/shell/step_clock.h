#pragma once

#include <QObject>

namespace mqt {

// A timer of the main window's device steps: the start-up checks, the
// device-change burst, the filter removal. The calls are QTimer's.
class StepTimer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual void start() = 0;
  virtual void start(int msec) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  virtual int interval() const = 0;
  virtual void setInterval(int msec) = 0;
  // Milliseconds until the next timeout; -1 when not running.
  virtual int remainingTime() const = 0;

 signals:
  void timeout();
};

// Where the device steps' time comes from. The station runs on Qt's clock
// (QtStepClock); a test gives one that moves only when the test moves it, so
// a step due in two seconds is reached without waiting two seconds.
class StepClock {
 public:
  virtual ~StepClock() = default;
  // A stopped, repeating timer owned by `parent`.
  virtual StepTimer* NewTimer(QObject* parent) = 0;
};

class QtStepClock final : public StepClock {
 public:
  StepTimer* NewTimer(QObject* parent) override;
};

}  // namespace mqt
