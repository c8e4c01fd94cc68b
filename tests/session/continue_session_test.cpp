// The continuous capture's flow without any window: what the session takes at
// the start, that it reports the dump lines and one end, that it frees itself
// once its capture has gone, and that deleting it mid-capture still finishes
// the dump.
#include "session/continue_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/chosen_mouse_fixture.h"
#include "support/fake_prompter.h"
#include "support/spin_until.h"
#include "support/temp_folder.h"

namespace mqt {
namespace {

using testing::FakePrompter;
using testing::SpinUntil;
using testing::TempFolder;

const std::string kMouse = "HID\\VID_0000&PID_0E57\\BENCH";

class ContinueSessionTest : public testing::ChosenMouseFixture {
 protected:
  ContinueSessionLinks Links() {
    return {timeline, carry, prompter, "Capture", {folder.File("MouseData.txt")}};
  }
  // A session on the heap, as the console makes it: it deletes itself later.
  ContinueSession* NewSession(const std::string& interval_text) {
    auto* session = new ContinueSession(Links(), ConsoleOptions{interval_text, 0}, kMouse);
    // Several records' lines come together, one line each.
    QObject::connect(session, &ContinueSession::intervalLines, [this](const QString& text) {
      lines += static_cast<int>(text.count(u'\n')) + 1;
    });
    QObject::connect(session, &ContinueSession::ended,
                     [this](const CaptureOutcome& outcome) { ended.push_back(outcome.end); });
    return session;
  }
  std::string Start(ContinueSession& session) {
    return session.Start(
        [this](const std::string& id) {
          opened.push_back(id);
          return OpenCaptureDevice(driver, 0, id);
        },
        std::chrono::microseconds(0));
  }
  bool DumpSaved() const { return std::filesystem::exists(folder.File("MouseData.txt")); }

  TempFolder folder{"mqt-continue-session"};
  SampleTimeline timeline;
  SlotCarry carry{1};
  FakePrompter prompter;
  int lines = 0;
  std::vector<CaptureEnd> ended;
  std::vector<std::string> opened;
};

// An interval that is no whole number of at least 1 starts nothing; with no
// capture device nothing starts and nothing is said.
TEST_F(ContinueSessionTest, StartsThatCannotGoAhead) {
  struct Case {
    const char* interval;
    bool device_present;
    std::string refusal;
  };
  const Case cases[] = {
      {"abc", true, "'abc' is not a valid integer value"},
      {"0", true, "The interval (ms) must be a whole number of at least 1 millisecond."},
      {"8", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    present = c.device_present;
    UseSimulatedMouse();
    std::unique_ptr<ContinueSession> session(NewSession(c.interval));
    EXPECT_EQ(Start(*session), c.refusal);
    EXPECT_FALSE(session->Running());
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(ended.empty());
  }
  EXPECT_TRUE(prompter.messages.empty());
}

// Stop during steady movement: the chosen mouse was read, its lines came
// through the session, the end came once, the dump was saved, and the
// session went with its capture.
TEST_F(ContinueSessionTest, StopEndsOnceAndTheSessionFreesItself) {
  UseSimulatedMouse();
  QPointer<ContinueSession> session = NewSession("8");
  ASSERT_EQ(Start(*session), "");
  ASSERT_TRUE(session->Running());
  EXPECT_EQ(opened, std::vector<std::string>{kMouse});
  ASSERT_TRUE(SpinUntil([&] { return lines > 20; }));
  session->Stop();
  ASSERT_TRUE(SpinUntil([&] { return session.isNull(); }));
  EXPECT_EQ(ended, std::vector<CaptureEnd>{CaptureEnd::Stopped});
  EXPECT_TRUE(DumpSaved());
  EXPECT_TRUE(prompter.messages.empty());
}

// Deleting the session mid-capture (the console is going away) ends the
// capture before it returns, reports nothing more, and still saves the dump.
TEST_F(ContinueSessionTest, DeletedMidCaptureEndsItAndKeepsTheDump) {
  UseSimulatedMouse();
  ContinueSession* session = NewSession("8");
  ASSERT_EQ(Start(*session), "");
  QPointer<TContinueCapture> capture = session->capture();
  ASSERT_TRUE(SpinUntil([&] { return lines > 20; }));
  delete session;
  EXPECT_TRUE(capture.isNull());
  const int lines_at_delete = lines;
  QCoreApplication::processEvents();
  EXPECT_EQ(lines, lines_at_delete);
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(DumpSaved());
}

}  // namespace
}  // namespace mqt
