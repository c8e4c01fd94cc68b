#include "capture/continue_dump.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "capture/dump_file.h"

namespace mqt {
namespace {

TEST(RecordDump, NakLinesForTheInterval) {
  const std::pair<std::int32_t, std::int64_t> cases[] = {
      {-5, 0}, {0, 0}, {3, 0}, {4, 1},
      {5, 1},  {8, 3}, {9, 3}, {std::numeric_limits<std::int32_t>::max(), 1'073'741'822}};
  for (const auto& [interval, naks] : cases) EXPECT_EQ(NakLinesFor(interval), naks) << interval;
}

// A garbage timestamp far in the future asks for a billion "Nak" lines: they
// stay a count, and the position keeps counting.
TEST(RecordDump, HugeIntervalIsACountNotLines) {
  SlotCarry carry;
  RecordDump dump(carry, 8, nullptr);
  EXPECT_FALSE(dump.Dump({1000, 0, "", 0, 0}));
  EXPECT_FALSE(dump.Dump({1000, 1, "", 0, 0}));
  const std::optional<DumpEntry> first = dump.Dump({1000, 2, "", 1, 1});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->naks, 0);
  EXPECT_EQ(first->line, "X=1\tY=1\tT=0ms\t2");
  const std::optional<DumpEntry> far = dump.Dump({1000, 2 + (std::int64_t{1} << 40), "", 2, 2});
  ASSERT_TRUE(far);
  EXPECT_EQ(far->naks, 1'073'741'822);
  // 2^40 ms is 2^37 slots of 8 ms.
  EXPECT_EQ(far->line, "X=2\tY=2\tT=2147483647ms\t137438953474");
}

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DumpFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("mqt-dump-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const char* name) const { return (folder_ / name).string(); }
  void Write(const char* name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  // A clock that moves only when the test moves it.
  DumpFileWriter::Clock::time_point now_{};
  std::function<DumpFileWriter::Clock::time_point()> Clock() {
    return [this] { return now_; };
  }

  std::filesystem::path folder_;
};

// Lines reach the part file in whole blocks, after a second, or when asked;
// the dump itself is replaced only by the finished file.
TEST_F(DumpFileWriterTest, WritesInBlocksBesideTheDumpAndReplacesItWhenFinished) {
  Write("MouseData.txt", "old\r\n");
  DumpFileWriter writer({Path("MouseData.txt")}, Clock());
  const std::string part = Path("MouseData.txt.part");

  writer.Add({2, "X=1\tY=1\tT=0ms\t2"});
  EXPECT_EQ(ReadBytes(part), std::string());  // created, nothing written yet
  std::string expected = "Nak\r\nNak\r\nX=1\tY=1\tT=0ms\t2\r\n";

  // A run of Nak lines longer than a block goes out in whole blocks.
  writer.Add({20'000, "X=2\tY=2\tT=40002ms\t5003"});
  for (int i = 0; i < 20'000; ++i) expected += "Nak\r\n";
  expected += "X=2\tY=2\tT=40002ms\t5003\r\n";
  const std::size_t written = ReadBytes(part)->size();
  // Full: no further Nak line would fit.
  EXPECT_GT(written + 5, DumpFileWriter::kBlockSize);
  EXPECT_LT(written, expected.size());
  EXPECT_EQ(*ReadBytes(part), expected.substr(0, written));

  // A second later the next line takes everything out with it.
  now_ += DumpFileWriter::kLongestHeld;
  writer.Add({0, "X=3\tY=3\tT=0ms\t5003"});
  expected += "X=3\tY=3\tT=0ms\t5003\r\n";
  EXPECT_EQ(ReadBytes(part), expected);

  // A quiet moment writes out what is held.
  writer.Add({1, "X=4\tY=4\tT=5ms\t5004"});
  expected += "Nak\r\nX=4\tY=4\tT=5ms\t5004\r\n";
  writer.Flush();
  EXPECT_EQ(ReadBytes(part), expected);
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), "old\r\n");

  const DumpSaveResult saved = writer.Finish();
  EXPECT_EQ(saved.written_path, Path("MouseData.txt"));
  EXPECT_TRUE(saved.failures.empty());
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), expected);
  EXPECT_FALSE(std::filesystem::exists(part));
}

// Two continuous captures of one dump at once (Start pressed twice): each
// writes a part file of its own, and the one that ends last is the dump.
TEST_F(DumpFileWriterTest, TwoCapturesOfOneDumpDoNotMix) {
  DumpFileWriter first({Path("MouseData.txt")}, Clock());
  DumpFileWriter second({Path("MouseData.txt")}, Clock());
  first.Add({0, "X=1\tY=1\tT=0ms\t2"});
  second.Add({0, "X=2\tY=2\tT=0ms\t2"});
  first.Flush();
  second.Flush();
  EXPECT_EQ(ReadBytes(Path("MouseData.txt.part")), "X=1\tY=1\tT=0ms\t2\r\n");
  EXPECT_EQ(ReadBytes(Path("MouseData.txt.2.part")), "X=2\tY=2\tT=0ms\t2\r\n");
  EXPECT_EQ(first.Finish().written_path, Path("MouseData.txt"));
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), "X=1\tY=1\tT=0ms\t2\r\n");
  EXPECT_EQ(second.Finish().written_path, Path("MouseData.txt"));
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), "X=2\tY=2\tT=0ms\t2\r\n");
  // Both names are free again.
  DumpFileWriter third({Path("MouseData.txt")}, Clock());
  third.Add({0, "X=3\tY=3\tT=0ms\t2"});
  EXPECT_TRUE(ReadBytes(Path("MouseData.txt.part")));
  EXPECT_EQ(third.Finish().failures, std::vector<std::string>{});
}

// Where the dump cannot go, the next place takes it; nothing ever waits on a
// named pipe standing where the dump or its part file should be, and such a
// thing is never replaced.
TEST_F(DumpFileWriterTest, WhereTheDumpCannotGo) {
  const std::string dump = Path("MouseData.txt");
  const std::string kept = Path("kept.txt");
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    std::function<void()> before;           // sets the place up
    std::function<void()> while_capturing;  // after the first line
    std::optional<std::string> written;     // dump file that ends up with the line
    std::vector<std::string> failures;      // each found in its failure, in order
    bool part_kept;
  };
  const auto fifo = [](const std::string& path) {
    return [path] {
      std::filesystem::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    };
  };
  // Every write fails, as on a full disk.
  const auto full_disk = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  };
  const Case cases[] = {
      {"a capture without a line leaves the old dump and makes no file",
       {dump},
       nullptr,
       nullptr,
       std::nullopt,
       {},
       false},
      {"a folder that is not there: the next place takes the dump",
       {Path("gone/MouseData.txt"), kept},
       nullptr,
       nullptr,
       kept,
       {"gone/MouseData.txt: No such file or directory"},
       false},
      {"no place at all: the lines are lost, and said to be",
       {Path("gone/MouseData.txt"), Path("gone/kept.txt")},
       nullptr,
       nullptr,
       std::nullopt,
       {"gone/MouseData.txt: ", "gone/kept.txt: "},
       false},
      {"a full disk keeps the previous dump whole and the part file",
       {dump},
       nullptr,
       full_disk,
       std::nullopt,
       {"MouseData.txt: File too large"},
       true},
      {"a named pipe in the part file's place",
       {dump, kept},
       fifo(dump + ".part"),
       nullptr,
       kept,
       {"MouseData.txt.part: is a named pipe, not a file"},
       false},
      {"a named pipe in the dump's place",
       {dump, kept},
       fifo(dump),
       nullptr,
       kept,
       {"MouseData.txt: is a named pipe, not a file"},
       false},
      {"a folder in the dump's place",
       {dump, kept},
       [&] {
         std::filesystem::remove(dump);
         std::filesystem::create_directory(dump);
       },
       nullptr,
       kept,
       {"MouseData.txt: is a directory"},
       false},
      {"a named pipe put in the dump's place during the capture",
       {dump, kept},
       nullptr,
       fifo(dump),
       std::nullopt,
       {"MouseData.txt: is a named pipe, not a file"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Write("MouseData.txt", "old\r\n");
    if (c.before) c.before();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    DumpFileWriter writer(c.paths, Clock());
    const bool with_line = !std::string(c.name).starts_with("a capture without a line");
    if (with_line) writer.Add({0, "X=1\tY=1\tT=0ms\t2"});
    if (c.while_capturing) c.while_capturing();
    const DumpSaveResult saved = writer.Finish();
    ::setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_EQ(saved.written_path, c.written.value_or(""));
    EXPECT_EQ(saved.nothing_captured, !with_line);
    if (!with_line) {
      EXPECT_EQ(ReadBytes(dump), "old\r\n");
      EXPECT_FALSE(std::filesystem::exists(dump + ".part"));
    }
    ASSERT_EQ(saved.failures.size(), c.failures.size());
    for (std::size_t i = 0; i < c.failures.size(); ++i) {
      EXPECT_NE(saved.failures[i].find(c.failures[i]), std::string::npos) << saved.failures[i];
    }
    if (c.written) {
      EXPECT_EQ(ReadBytes(*c.written), with_line ? "X=1\tY=1\tT=0ms\t2\r\n" : "");
    }
    EXPECT_EQ(!saved.kept_part.empty(), c.part_kept);
    if (c.part_kept) {
      EXPECT_TRUE(std::filesystem::is_regular_file(saved.kept_part));
    }
    // What stood in the dump's place is still there, unchanged.
    if (c.written != dump && std::filesystem::is_regular_file(dump)) {
      EXPECT_EQ(ReadBytes(dump), "old\r\n");
    }
  }
}

// A disk that fills in the middle of a block: the part file keeps the whole
// blocks written before it, so it ends on a line end, never halfway through
// a line; the previous dump stays whole.
TEST_F(DumpFileWriterTest, FullDiskLeavesThePartFileOnALineEnd) {
  Write("MouseData.txt", "old\r\n");
  const std::string part = Path("MouseData.txt.part");
  DumpFileWriter writer({Path("MouseData.txt")}, Clock());
  std::string first;
  for (int i = 0; i < 40; ++i) {
    const std::string line = "X=" + std::to_string(i) + "\tY=1\tT=8ms\t" + std::to_string(i + 2);
    writer.Add({0, line});
    first += line + "\r\n";
  }
  writer.Flush();
  ASSERT_EQ(ReadBytes(part), first);

  // Room for 10 more bytes: the next block goes out only in part.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const rlimit nearly_full{first.size() + 10, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &nearly_full), 0);
  for (int i = 40; i < 80; ++i) writer.Add({1, "X=" + std::to_string(i) + "\tY=1\tT=5ms\t9"});
  writer.Flush();
  const DumpSaveResult result = writer.Finish();
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(result.kept_part, part);
  EXPECT_EQ(result.written_path, "");
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_NE(result.failures[0].find("File too large"), std::string::npos) << result.failures[0];
  EXPECT_EQ(ReadBytes(part), first);
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), "old\r\n");
}

// What an interrupted capture left is kept under a dated name at start-up,
// never over another file; the next capture's part file starts empty.
TEST_F(DumpFileWriterTest, InterruptedPartFilesAreKeptUnderDatedNames) {
  const std::string dump = Path("MouseData.txt");
  const std::time_t when = 1'796'000'000;  // a fixed last write
  std::tm local{};
  ::localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const std::string dated = Path("MouseData-interrupted-") + stamp;
  const auto written_at = [&](const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> left;
    std::vector<std::string> kept_as;                        // sorted
    std::vector<std::string> contents;                       // of the kept files, sorted
    std::vector<std::pair<std::string, std::string>> files;  // then on disk
  };
  const Case cases[] = {
      {"nothing left", [] {}, {}, {}, {{dump, "old\r\n"}}},
      {"one part file",
       [&] { written_at(dump + ".part", "X=1\r\n"); },
       {dated + ".txt"},
       {"X=1\r\n"},
       {{dump, "old\r\n"}}},
      {"two captures' part files, and a name already taken",
       [&] {
         written_at(dump + ".part", "X=1\r\n");
         written_at(dump + ".2.part", "X=2\r\n");
         written_at(dated + ".txt", "kept last time");
       },
       {dated + "-2.txt", dated + "-3.txt"},
       {"X=1\r\n", "X=2\r\n"},
       {{dated + ".txt", "kept last time"}}},
      {"an empty part file holds nothing and goes",
       [&] { written_at(dump + ".part", ""); },
       {},
       {},
       {{dump, "old\r\n"}}},
      {"what is no part file of the dump stays",
       [&] {
         written_at(dump + ".old.part", "x");
         written_at(Path("Other.txt.part"), "y");
         std::filesystem::create_directory(dump + ".3.part");
       },
       {},
       {},
       {{dump + ".old.part", "x"}, {Path("Other.txt.part"), "y"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Write("MouseData.txt", "old\r\n");
    c.left();
    std::vector<KeptPart> kept = KeepInterruptedParts({dump, Path("gone/MouseData.txt")});
    std::vector<std::string> names;
    std::vector<std::string> contents;
    for (const KeptPart& k : kept) {
      EXPECT_EQ(k.failure, "");
      names.push_back(k.kept_as);
      contents.push_back(ReadBytes(k.kept_as).value_or("(missing)"));
    }
    std::sort(names.begin(), names.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(names, c.kept_as);
    EXPECT_EQ(contents, c.contents);
    for (const auto& [path, bytes] : c.files) EXPECT_EQ(ReadBytes(path), bytes) << path;
    EXPECT_FALSE(std::filesystem::exists(dump + ".part"));
    EXPECT_FALSE(std::filesystem::exists(dump + ".2.part"));
  }
}

}  // namespace
}  // namespace mqt
