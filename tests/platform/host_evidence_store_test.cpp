// The evidence on disk: a recording never replaces an earlier one, and the
// results log takes whole lines from several writers at once, after a line
// a crashed writer left unfinished too.
#include "platform/host_evidence_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mqt {
namespace {

std::string FreshFolder() {
  std::string dir = ::testing::TempDir() + "evidence_XXXXXX";
  EXPECT_NE(mkdtemp(dir.data()), nullptr);
  return dir + "/";
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(HostEvidenceStore, RecordingsNeverReplaceOneAnother) {
  const std::string data = FreshFolder();
  HostEvidenceStore store(data);
  const std::string names[] = {"t.csv", "t_2.csv", "t_3.csv"};
  for (int k = 0; k < 3; ++k) {
    const StoreResult saved = store.SaveRecording("t.csv", "test " + std::to_string(k) + "\n");
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.written, names[k]);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Contents(data + "tests/" + names[k]), "test " + std::to_string(k) + "\n");
  }
  // Nothing but the three files: no temporary left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data + "tests"),
                          std::filesystem::directory_iterator{}),
            3);
  std::filesystem::remove_all(data);
}

TEST(HostEvidenceStore, PlacesThatCannotBeWrittenSayWhy) {
  const std::string data = FreshFolder();
  // A file where the recordings folder should be, and a folder and a named
  // pipe where the log should be: refused at once, never waited on.
  std::ofstream(data + "tests") << "not a folder";
  HostEvidenceStore store(data);
  const StoreResult saved = store.SaveRecording("t.csv", "x");
  EXPECT_FALSE(saved.ok());
  EXPECT_NE(saved.error.find(data + "tests/t.csv: "), std::string::npos) << saved.error;

  std::filesystem::create_directory(data + "results.csv");
  const StoreResult in_folder = store.AppendResult("h\n", "l\n");
  EXPECT_FALSE(in_folder.ok());
  EXPECT_NE(in_folder.error.find(data + "results.csv: "), std::string::npos) << in_folder.error;

  const std::string pipe = data + "pipe.csv";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const StoreResult in_pipe = AppendLogLine(pipe, "h\n", "l\n");
  EXPECT_FALSE(in_pipe.ok());
  std::filesystem::remove_all(data);
}

TEST(HostEvidenceStore, LogLinesStayWholeAfterABrokenLine) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no log yet
    const char* after;
  };
  const Case cases[] = {
      {"new log", nullptr, "h\nl\n"},
      {"empty log", "", "h\nl\n"},
      {"whole lines", "h\na\n", "h\na\nl\n"},
      {"a writer died mid-line", "h\na\nhalf a li", "h\na\nhalf a li\nl\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = FreshFolder();
    const std::string log = data + "sub/results.csv";
    if (c.before != nullptr) {
      std::filesystem::create_directory(data + "sub");
      std::ofstream(log, std::ios::binary) << c.before;
    }
    const StoreResult appended = AppendLogLine(log, "h\n", "l\n");
    ASSERT_TRUE(appended.ok()) << appended.error;
    EXPECT_EQ(Contents(log), c.after);
    std::filesystem::remove_all(data);
  }
}

TEST(HostEvidenceStore, TwoWritersAtOnceAddWholeLines) {
  const std::string data = FreshFolder();
  const std::string log = data + "results.csv";
  constexpr int kWriters = 2;
  constexpr int kLines = 60;
  // Lines far longer than a pipe's atomic write, so mixing would show.
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const std::string line = std::string(20000, static_cast<char>('a' + w)) + "\n";
      for (int k = 0; k < kLines; ++k) {
        if (!AppendLogLine(log, "header\n", line).ok()) _exit(1);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream lines(Contents(log));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "header");
  int count[kWriters] = {};
  while (std::getline(lines, line)) {
    ASSERT_EQ(line.size(), 20000u);
    ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos) << "two writers mixed";
    ++count[line[0] - 'a'];
  }
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(count[w], kLines);
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace mqt
