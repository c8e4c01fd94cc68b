/*
 * Echoes to standard output what the main window shows, for scripts: event filters watch paint
 * events and print the score label's text when it changes, or the time of the window's first
 * paint. Each filter has the watched widget as its Qt parent, so Qt deletes it with that widget;
 * each public function installs one only when its environment variable asks.
 */
#include "app/score_echo.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace mqt {

namespace {

// Reads the label when it is painted: that is the moment the operator sees
// the text, whichever code set it.
class ScoreEcho : public QObject {
 public:
  // last_ starts as the label's text at install time, so that first text is never echoed.
  explicit ScoreEcho(QLabel* label) : QObject(label), last_(label->text()) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const QString text = static_cast<QLabel*>(watched)->text();
      if (text != last_) {
        last_ = text;
        std::printf("score: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
      }
    }
    // Returning false lets the paint go on as usual.
    return false;
  }

 private:
  QString last_;
};

// Prints the wall-clock time of the window's first paint, then goes.
class ShownEcho : public QObject {
 public:
  explicit ShownEcho(QWidget* window) : QObject(window) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !told_) {
      told_ = true;
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      // tv_nsec is padded to nine digits so both parts join into one nanosecond count: 5 s and 42
      // ns print "5000000042".
      std::printf("shown: %lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
      std::fflush(stdout);
    }
    return false;
  }

 private:
  bool told_ = false;
};

bool Asked(const char* variable) {
  const char* value = std::getenv(variable);
  // Unset, "" and "0" mean no; any other value, "00" included, means yes.
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

void EchoShownIfAsked(QWidget* main_form) {
  if (!Asked(kPrintShownVariable) || main_form == nullptr) return;
  main_form->installEventFilter(new ShownEcho(main_form));
}

void EchoScoreIfAsked(QWidget* main_form) {
  if (!Asked(kPrintScoreVariable) || main_form == nullptr) return;
  auto* label = main_form->findChild<QLabel*>("lb_Score");
  if (label == nullptr) return;
  label->installEventFilter(new ScoreEcho(label));
}

}  // namespace mqt
