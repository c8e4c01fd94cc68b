#include "results/results_sender.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "support/fake_results_server.h"
#include "support/result_records.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

namespace mqt {
namespace {

using namespace std::chrono_literals;
using testing::FakeResultsServer;
using testing::MadeUpResult;
using testing::TempFolder;

// A station's file and the sender beside it, sending to the fake server;
// every status the sender reports is kept.
class SenderTest : public ::testing::Test {
 protected:
  SenderTest() : server_(folder_.File("server.sqlite")) {}

  void StartSender() {
    sender_ = std::make_unique<ResultsSender>(
        [this] { return SqliteDatabase::Open(folder_.File("station.sqlite")); },
        [this](const std::string& conninfo) { return server_.Connect(conninfo); },
        [this](const SenderStatus& status) {
          std::lock_guard lock(mutex_);
          statuses_.push_back(status);
        },
        ResultsSender::Timing{5ms, 40ms, 7});
  }

  // Stores `count` results as the station does after each test.
  void StoreResults(int count) {
    auto db = SqliteDatabase::Open(folder_.File("station.sqlite"));
    ResultsStore store(*db);
    for (int k = 0; k < count; ++k) {
      store.Add({MadeUpResult("2026-12-11 10:00:" + std::to_string(10 + k % 50))}, true);
      if (sender_) sender_->Wake();
    }
  }

  std::int64_t ServerRows() {
    auto db = server_.Open();
    ResultsStore store(*db);
    return store.Count();
  }

  std::vector<SenderStatus> Statuses() {
    std::lock_guard lock(mutex_);
    return statuses_;
  }

  bool EverIn(SendState state) {
    for (const SenderStatus& s : Statuses()) {
      if (s.state == state) return true;
    }
    return false;
  }

  TempFolder folder_;
  FakeResultsServer server_;
  std::mutex mutex_;
  std::vector<SenderStatus> statuses_;
  std::unique_ptr<ResultsSender> sender_;
};

TEST_F(SenderTest, WithoutAServerResultsStayOnTheStation) {
  // A damaged file is no matter of a server nobody set: not told as one.
  { std::ofstream(folder_.File("station.sqlite")) << "no database"; }
  StartSender();
  std::this_thread::sleep_for(50ms);  // its first pass
  std::filesystem::remove(folder_.File("station.sqlite"));
  StoreResults(3);
  std::this_thread::sleep_for(50ms);  // three wakes, each a pass
  for (const SenderStatus& status : Statuses()) EXPECT_EQ(status.state, SendState::Off);
  EXPECT_EQ(server_.connections, 0);
  auto db = SqliteDatabase::Open(folder_.File("station.sqlite"));
  EXPECT_EQ(ResultsStore(*db).UnsentCount(), 3);
}

TEST_F(SenderTest, StoredResultsAreSentInBatchesAndUnmarked) {
  StoreResults(20);  // stored before the sender started: a backlog from the last run
  StartSender();
  sender_->SetServer("host=line");
  ASSERT_TRUE(sender_->WaitUntilSent(10s));
  StoreResults(3);
  ASSERT_TRUE(sender_->WaitUntilSent(10s));

  EXPECT_EQ(ServerRows(), 23);
  EXPECT_EQ(sender_->Status(), (SenderStatus{SendState::Sent, 0, ""}));
  EXPECT_TRUE(EverIn(SendState::Sending));
}

TEST_F(SenderTest, AnAnswerLostAfterTheServerCommittedDoublesNothing) {
  StoreResults(10);
  server_.lose_answers = 2;
  StartSender();
  sender_->SetServer("host=line");
  ASSERT_TRUE(sender_->WaitUntilSent(10s));
  EXPECT_EQ(ServerRows(), 10);
  EXPECT_GE(server_.connections, 3);  // connected again after each lost answer
}

TEST_F(SenderTest, AServerThatIsAwayIsWaitedForAndThenGetsEverything) {
  server_.Fail(SqlFailure::Unreachable, "Connection refused");
  StartSender();
  sender_->SetServer("host=line");
  StoreResults(4);
  ASSERT_TRUE(testing::WaitFor([&] {
    const SenderStatus s = sender_->Status();
    return s.state == SendState::Waiting && s.pending == 4;
  }));
  EXPECT_EQ(sender_->Status().cause, "Connection refused");

  server_.Fail(std::nullopt);
  ASSERT_TRUE(testing::WaitFor([&] { return sender_->Status().state == SendState::Sent; }));
  EXPECT_EQ(ServerRows(), 4);
}

TEST_F(SenderTest, AWrongPasswordKeepsTheBacklogUntilTheSettingIsRight) {
  StartSender();
  sender_->SetServer("host=line password=wrong");
  StoreResults(5);
  ASSERT_TRUE(testing::WaitFor([&] {
    const SenderStatus s = sender_->Status();
    return s.state == SendState::Refused && s.pending == 5;
  }));
  EXPECT_THAT(sender_->Status().cause, ::testing::HasSubstr("password authentication failed"));
  EXPECT_EQ(ServerRows(), 0);

  sender_->SetServer("host=line");
  ASSERT_TRUE(sender_->WaitUntilSent(10s));
  EXPECT_EQ(ServerRows(), 5);
}

TEST_F(SenderTest, ABadConnectionStringIsNotTriedAgainUntilItChanges) {
  server_.Fail(SqlFailure::BadSetting,
               "missing \"=\" after \"nonsense\" in connection info string");
  StartSender();
  sender_->SetServer("nonsense");
  ASSERT_TRUE(testing::WaitFor([&] { return sender_->Status().state == SendState::BadSetting; }));
  std::this_thread::sleep_for(100ms);  // several retry waits of other problems
  const std::size_t reported = Statuses().size();
  StoreResults(1);  // a new result tries once more, and fails the same way
  ASSERT_TRUE(testing::WaitFor([&] { return sender_->Status().pending == 1; }));
  EXPECT_LE(Statuses().size(), reported + 1);

  server_.Fail(std::nullopt);
  sender_->SetServer("host=line");
  ASSERT_TRUE(sender_->WaitUntilSent(10s));
  EXPECT_EQ(ServerRows(), 1);
}

TEST_F(SenderTest, TheServersTablesAreCreatedBeforeAnyResultIsSent) {
  StartSender();
  sender_->SetServer("host=line");
  ASSERT_TRUE(sender_->WaitUntilSent(10s));
  EXPECT_EQ(ServerRows(), 0);  // the tables are there, empty
}

TEST(SendProblemTellerTest, EachProblemIsToldOnceUntilSendingWorksAgain) {
  struct Step {
    SenderStatus status;
    std::optional<std::string> told;
  };
  const Step steps[] = {
      {{SendState::Sending, 1, ""}, std::nullopt},
      {{SendState::Waiting, 1, "Connection refused"}, std::nullopt},  // the count shows it
      {{SendState::Refused, 1, "password authentication failed"}, "password authentication failed"},
      {{SendState::Refused, 2, "password authentication failed"}, std::nullopt},
      {{SendState::Waiting, 2, "Connection refused"}, std::nullopt},
      {{SendState::Refused, 2, "password authentication failed"}, std::nullopt},
      {{SendState::BadSetting, 2, "invalid option"}, "invalid option"},
      {{SendState::Sent, 0, ""}, std::nullopt},
      {{SendState::BadSetting, 0, "invalid option"}, "invalid option"},
  };
  SendProblemTeller teller;
  int k = 0;
  for (const Step& step : steps) EXPECT_EQ(teller.ToTell(step.status), step.told) << "step " << k++;
}

}  // namespace
}  // namespace mqt
