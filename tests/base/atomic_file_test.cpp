// Every file of the station is written whole or not at all: the old file or
// the new one, never a part; a new file as the operator's umask allows;
// nothing but a regular file replaced; no temporary left behind.
#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace mqt {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) /
              ("mqt-atomic-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::optional<std::string> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  }
  // The names in the folder, so a temporary left behind shows.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path folder_;
};

// Sets the umask for one case and puts the old one back.
struct ScopedUmask {
  explicit ScopedUmask(mode_t mask) : old(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old); }
  mode_t old;
};

// A new file gets what the umask leaves of rw-rw-rw-, as any file the
// operator's programs make; a replaced file keeps the mode it had, whatever
// the umask. The results log is made the same way.
TEST_F(AtomicFileTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
  struct Case {
    const char* name;
    mode_t umask;
    std::optional<mode_t> old_mode;  // nullopt: no file there before
    unsigned expected;
  };
  const Case cases[] = {
      {"new, umask 022", 022, std::nullopt, 0644},
      {"new, umask 077", 077, std::nullopt, 0600},
      {"new, umask 002", 002, std::nullopt, 0664},
      {"replaced 0640 under umask 077", 077, 0640, 0640},
      {"replaced 0600 under umask 022", 022, 0600, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Path("settings.conf");
    const std::string log = Path("results.csv");
    fs::remove(file);
    fs::remove(log);
    if (c.old_mode) {
      Put(file, "old\n");
      ASSERT_EQ(::chmod(file.c_str(), *c.old_mode), 0);
    }
    const ScopedUmask mask(c.umask);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "new\n", &error)) << error;
    EXPECT_EQ(Contents(file), "new\n");
    EXPECT_EQ(ModeOf(file), c.expected);
    ASSERT_TRUE(AppendToFileAtomically(log, "header\n", "line\n", &error)) << error;
    EXPECT_EQ(ModeOf(log), 0666u & ~c.umask);
  }
}

// What stands at the name and is no regular file stays as it is, and nothing
// waits on a named pipe; a name taken is no failure for a new file, only a
// reason to try the next name.
TEST_F(AtomicFileTest, PlacesThatAreNotFilesAreRefusedAndLeftAsTheyAre) {
  const std::string file = Path("state");
  struct Case {
    const char* name;
    std::string target;
    FilePlacing placing;
    std::function<void()> make;
    NewFileWrite expected;
    std::string error;  // "" for none
  };
  const Case cases[] = {
      {"a folder at the name", file, FilePlacing::kReplace, [&] { fs::create_directory(file); },
       NewFileWrite::kFailed, file + ": is a directory"},
      {"a named pipe at the name", file, FilePlacing::kReplace,
       [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, NewFileWrite::kFailed,
       file + ": is a named pipe, not a file"},
      {"a file where a folder should be", Path("blocker/sub/state"), FilePlacing::kReplace,
       [&] { Put(Path("blocker"), "x"); }, NewFileWrite::kFailed, ""},
      {"a new file's name taken", file, FilePlacing::kNew, [&] { Put(file, "earlier test\n"); },
       NewFileWrite::kNameTaken, ""},
      {"a new file's name held by a dangling link", file, FilePlacing::kNew,
       [&] { fs::create_symlink(Path("nowhere"), file); }, NewFileWrite::kNameTaken, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.make();
    const std::set<std::string> before = Names();
    AtomicFileWriter writer(c.target,
                            {.placing = c.placing, .temporary = {}, .create_folder = true});
    writer.Write("bytes\n");
    EXPECT_EQ(writer.Commit(), c.expected);
    if (!c.error.empty()) {
      EXPECT_EQ(writer.error(), c.error);
    }
    EXPECT_EQ(Names(), before) << "nothing replaced, no temporary left";
    if (c.expected == NewFileWrite::kNameTaken && fs::is_regular_file(file)) {
      EXPECT_EQ(Contents(file), "earlier test\n");
    }
  }
}

// The streaming form, as the continuous dump uses it: what is written lies in
// the named part file at once, the old file stays whole until Commit(), and a
// writer that ends without Commit() (a crash) leaves the part file for the
// operator. A writer with a name of its own cleans up after itself.
TEST_F(AtomicFileTest, StreamingKeepsTheOldFileWholeUntilCommit) {
  const std::string dump = Path("MouseData.txt");
  const std::string part = Path("MouseData.txt.part");
  Put(dump, "old\r\n");
  {
    AtomicFileWriter writer(
        dump, {.placing = FilePlacing::kReplace, .temporary = part, .create_folder = false});
    ASSERT_TRUE(writer.Open()) << writer.error();
    EXPECT_EQ(writer.temporary(), part);
    ASSERT_TRUE(writer.Write("X=1\r\n"));
    ASSERT_TRUE(writer.Sync());
    EXPECT_EQ(Contents(part), "X=1\r\n");
    EXPECT_EQ(Contents(dump), "old\r\n");
  }
  EXPECT_EQ(Contents(part), "X=1\r\n") << "kept after an unfinished capture";
  EXPECT_EQ(Contents(dump), "old\r\n");

  {
    AtomicFileWriter writer(
        dump, {.placing = FilePlacing::kReplace, .temporary = part, .create_folder = false});
    ASSERT_TRUE(writer.Write("X=2\r\n"));
    EXPECT_EQ(Contents(part), "X=2\r\n") << "a part file is begun afresh";
    EXPECT_EQ(writer.Commit(), NewFileWrite::kWritten);
  }
  EXPECT_EQ(Contents(dump), "X=2\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"MouseData.txt"});

  {
    AtomicFileWriter writer(dump);
    ASSERT_TRUE(writer.Write("never committed"));
    EXPECT_EQ(Names().size(), 2u);
  }
  EXPECT_EQ(Names(), std::set<std::string>{"MouseData.txt"}) << "its temporary removed";
  EXPECT_EQ(Contents(dump), "X=2\r\n");
}

// A full disk (here the file size limit) fails the write: the old file stays
// whole, the write says why, and only a named part file stays behind.
TEST_F(AtomicFileTest, FullDiskLeavesTheOldFileWhole) {
  const std::string file = Path("DevList.txt");
  Put(file, "old list\n");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{4, limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool whole = WriteFileAtomically(file, "a list longer than four bytes\n", &error);
  std::string append_error;
  const bool appended = AppendToFileAtomically(file, "", "a line\n", &append_error);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

  EXPECT_FALSE(whole);
  EXPECT_EQ(error, file + ": File too large");
  EXPECT_FALSE(appended);
  EXPECT_EQ(Contents(file), "old list\n") << "the appended part taken back";
  EXPECT_EQ(Names(), std::set<std::string>{"DevList.txt"});
}

// A log begun before its header grew columns at its end gets the header that
// names them, its lines kept, and the new line after them; any other first
// line is left as it is.
TEST_F(AtomicFileTest, AnEarlierHeaderGrowsTheNewColumns) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string header = "date,score,serial,retest\n";
  const Case cases[] = {
      {"earlier header", "date,score\nd1,90\n", header + "d1,90\nx\n"},
      {"an unfinished last line", "date,score\nd1,90", header + "d1,90\nx\n"},
      {"only the header", "date,score\n", header + "x\n"},
      {"the header itself", header + "d1,90,,\n", header + "d1,90,,\nx\n"},
      {"new", "", header + "x\n"},
      {"a name cut short", "date,sc\nd1,90\n", "date,sc\nd1,90\nx\n"},
      {"another log", "when,what\nd1,90\n", "when,what\nd1,90\nx\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = Path("results.csv");
    fs::remove(log);
    if (!c.before.empty()) Put(log, c.before);
    std::string error;
    ASSERT_TRUE(AppendToFileAtomically(log, header, "x\n", &error)) << error;
    EXPECT_EQ(Contents(log), c.after);
    EXPECT_EQ(Names(), std::set<std::string>{"results.csv"});
  }
}

// Writers that waited for the lock while the header grew add their lines to
// the log that is there now: none is lost.
TEST_F(AtomicFileTest, WritersWaitingWhileTheHeaderGrowsLoseNoLine) {
  const std::string log = Path("results.csv");
  Put(log, "date,score\nd0,90\n");
  constexpr int kWriters = 4;
  constexpr int kLines = 50;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int k = 0; k < kLines; ++k) {
        const std::string line =
            std::string(1, static_cast<char>('a' + w)) + "," + std::to_string(k) + ",s,no\n";
        if (!AppendToFileAtomically(log, "date,score,serial,retest\n", line, nullptr)) _exit(1);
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
  std::istringstream lines(Contents(log).value_or(""));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "date,score,serial,retest");
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "d0,90");
  int count[kWriters] = {};
  while (std::getline(lines, line)) ++count[line[0] - 'a'];
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(count[w], kLines) << "writer " << w;
}

}  // namespace
}  // namespace mqt
