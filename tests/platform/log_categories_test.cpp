// The core's notes reach Qt's logging under the station's categories:
// information and warnings by default, debug lines once QT_LOGGING_RULES (here
// the same rules set in code) asks for them.
#include "platform/log_categories.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <vector>

#include "base/log_note.h"

namespace mqt {
namespace {

// One line as Qt's message handler received it; the defaulted equality lets whole lists be
// compared with EXPECT_EQ.
struct Logged {
  std::string category;
  QtMsgType type;
  std::string message;
  bool operator==(const Logged&) const = default;
};

// A function-local static, because Catch is a plain function pointer with no state of its own and
// must share this list with the tests.
std::vector<Logged>& LoggedLines() {
  static std::vector<Logged> lines;
  return lines;
}

// Only records the line and never calls the previous handler, so nothing caught here is printed.
void Catch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  LoggedLines().push_back({context.category, type, message.toStdString()});
}

class LogCategoriesTest : public ::testing::Test {
 protected:
  // The handler is installed before the core's notes are routed, so no line can escape the list.
  void SetUp() override {
    LoggedLines().clear();
    previous_ = qInstallMessageHandler(Catch);
    RouteCoreNotesToQtLogging();
  }
  // Undoes SetUp so that later tests start from an unset log sink, the earlier handler and Qt's
  // default filter rules.
  void TearDown() override {
    SetLogSink(nullptr);
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules({});
  }
  QtMessageHandler previous_ = nullptr;
};

TEST_F(LogCategoriesTest, EachAreaHasItsCategoryAndDebugWaitsForTheRules) {
  struct Case {
    LogArea area;
    LogLevel level;
    std::vector<Logged> by_default;
  };
  // With no rules set, a debug note yields no line at all, while information and warnings do.
  const Case cases[] = {
      {LogArea::kDevices, LogLevel::kInfo, {{"mqt.devices", QtInfoMsg, "note"}}},
      {LogArea::kDriver, LogLevel::kWarning, {{"mqt.driver", QtWarningMsg, "note"}}},
      {LogArea::kCapture, LogLevel::kWarning, {{"mqt.capture", QtWarningMsg, "note"}}},
      {LogArea::kEvidence, LogLevel::kInfo, {{"mqt.evidence", QtInfoMsg, "note"}}},
      {LogArea::kCapture, LogLevel::kDebug, {}},
  };
  for (const Case& c : cases) {
    LoggedLines().clear();
    LogNote(c.area, c.level, "note");
    EXPECT_EQ(LoggedLines(), c.by_default);
  }

  // Switches on debug for `mqt.capture` and switches off every level of `mqt.devices`, so the
  // devices warning is dropped and only the capture debug line is left.
  QLoggingCategory::setFilterRules("mqt.capture.debug=true\nmqt.devices=false");
  LoggedLines().clear();
  LogNote(LogArea::kCapture, LogLevel::kDebug, "a debug line");
  LogNote(LogArea::kDevices, LogLevel::kWarning, "switched off");
  EXPECT_EQ(LoggedLines(), (std::vector<Logged>{{"mqt.capture", QtDebugMsg, "a debug line"}}));
}

}  // namespace
}  // namespace mqt
