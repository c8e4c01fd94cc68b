/*
 * Tests the text form of a capture recording: '#' comment lines, then the header
 * "frequency,timestamp,dx,dy", then one four-field report per line. ReadCaptureRecording reads a
 * whole stream into a CaptureRecording and returns "" or an error naming file and line.
 * CaptureRecordingReader reads the same format report by report: ReadHeader, then Next until it
 * returns false, with an error that stays once set and an optional sink that takes the comments
 * instead of keeping them. SaveCaptureRecording and LoadCaptureRecording do the same by path and
 * name paths that are no regular file.
 */
#include "base/capture_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

#include "base/capture_recording_reader.h"

namespace mqt {
namespace {

// Reads text from a string stream under the name swing.csv, so every error begins "swing.csv:".
std::string Read(const std::string& text, CaptureRecording& out) {
  std::istringstream in(text);
  return ReadCaptureRecording(in, "swing.csv", out);
}

TEST(CaptureRecordingFile, ReadsCommentsHeaderAndReports) {
  CaptureRecording recording;
  // This shows the header accepted with a CRLF end, '#' removed but the space after it kept,
  // blanks around fields trimmed, a '+' sign taken, a trailing blank line skipped, and the int64
  // and int32 extremes read exactly.
  const std::string error = Read(
      "# recorded on the bench\n#second line\nfrequency,timestamp,dx,dy\r\n"
      "1000000,5,-3,+4\n"
      " 1000000 , -9223372036854775808 , 2147483647 , -2147483648 \n"
      "\n",
      recording);
  ASSERT_EQ(error, "");
  EXPECT_EQ(recording.comments,
            (std::vector<std::string>{" recorded on the bench", "second line"}));
  ASSERT_EQ(recording.reports.size(), 2u);
  EXPECT_EQ(recording.reports[0], (RecordedReport{1000000, 5, -3, 4}));
  EXPECT_EQ(recording.reports[1].timestamp, INT64_MIN);
  EXPECT_EQ(recording.reports[1].dx, INT32_MAX);
  EXPECT_EQ(recording.reports[1].dy, INT32_MIN);
}

TEST(CaptureRecordingFile, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "swing.csv:1: missing the header \"frequency,timestamp,dx,dy\""},
      {"# only a comment\n", "swing.csv:2: missing the header \"frequency,timestamp,dx,dy\""},
      {"1000,1,2,3\n", "swing.csv:1: expected the header \"frequency,timestamp,dx,dy\""},
      {"frequency,timestamp,dx,dy\n1000,1,2\n", "swing.csv:2: expected 4 fields, found 3"},
      {"frequency,timestamp,dx,dy\n1000,1,2,3,4\n", "swing.csv:2: expected 4 fields, found 5"},
      {"frequency,timestamp,dx,dy\n1000,1,2,3\n1000,x,2,3\n",
       "swing.csv:3: timestamp is not a signed decimal integer: \"x\""},
      {"frequency,timestamp,dx,dy\n1000,1,2.5,3\n",
       "swing.csv:2: dx is not a signed decimal integer: \"2.5\""},
      {"frequency,timestamp,dx,dy\n1000,1,,3\n",
       "swing.csv:2: dx is not a signed decimal integer: \"\""},
      {"frequency,timestamp,dx,dy\n1000,1,2,2147483648\n",
       "swing.csv:2: dy is out of range: \"2147483648\""},
      {"frequency,timestamp,dx,dy\n0,1,2,3\n", "swing.csv:2: frequency must be positive"},
      {"frequency,timestamp,dx,dy\n1000,1,2,3\n# late comment\n",
       "swing.csv:3: comment lines belong before the header"},
  };
  for (const Case& c : cases) {
    CaptureRecording recording;
    // One report is put in first, so the check sees a failed read neither clear nor add to it.
    recording.reports.push_back({1, 1, 1, 1});
    EXPECT_EQ(Read(c.text, recording), c.error) << c.text;
    EXPECT_EQ(recording.reports.size(), 1u) << "a failed read leaves the output alone";
  }
}

// A field is blanks, an optional sign and digits; the message quotes it as
// written, with control bytes shown escaped.
TEST(CaptureRecordingFile, FieldIsAnOptionalSignAndDigitsOnly) {
  struct Case {
    std::string dx;
    std::string error;  // "" when it reads as `value`
    std::int32_t value;
  };
  // "-0" reads as 0. A sign alone or doubled, an inner blank, hex and exponent forms are
  // malformed. "+2147483648" is one past INT32_MAX and so reads as out of range rather than
  // malformed.
  const Case cases[] = {
      {"35", "", 35},
      {"+35", "", 35},
      {"-35", "", -35},
      {" +35\t", "", 35},
      {"-0", "", 0},
      {"+-35", "dx is not a signed decimal integer: \"+-35\"", 0},
      {"-+35", "dx is not a signed decimal integer: \"-+35\"", 0},
      {"++35", "dx is not a signed decimal integer: \"++35\"", 0},
      {"--35", "dx is not a signed decimal integer: \"--35\"", 0},
      {"+", "dx is not a signed decimal integer: \"+\"", 0},
      {"3 5", "dx is not a signed decimal integer: \"3 5\"", 0},
      {"0x10", "dx is not a signed decimal integer: \"0x10\"", 0},
      {"1e3", "dx is not a signed decimal integer: \"1e3\"", 0},
      {std::string("3\0", 2), "dx is not a signed decimal integer: \"3\\x00\"", 0},
      {"3\x1B[2J", "dx is not a signed decimal integer: \"3\\x1B[2J\"", 0},
      {"+2147483648", "dx is out of range: \"+2147483648\"", 0},
  };
  for (const Case& c : cases) {
    CaptureRecording recording;
    const std::string error = Read("frequency,timestamp,dx,dy\n1000,1," + c.dx + ",0\n", recording);
    if (c.error.empty()) {
      ASSERT_EQ(error, "") << c.dx;
      ASSERT_EQ(recording.reports.size(), 1u);
      EXPECT_EQ(recording.reports[0].dx, c.value) << c.dx;
    } else {
      EXPECT_EQ(error, "swing.csv:2: " + c.error) << c.dx;
    }
  }
}

TEST(CaptureRecordingFile, ByteOrderMarkOfASpreadsheetIsSkipped) {
  // The mark is skipped both when a comment follows and when the header follows directly.
  for (const char* start : {"\xEF\xBB\xBF# saved by a spreadsheet\r\n", "\xEF\xBB\xBF"}) {
    CaptureRecording recording;
    EXPECT_EQ(Read(std::string(start) + "frequency,timestamp,dx,dy\r\n1000,1,2,3\r\n", recording),
              "");
    EXPECT_EQ(recording.reports, (std::vector<RecordedReport>{{1000, 1, 2, 3}}));
  }
  // Only at the very start: a mark later is a stray byte sequence.
  CaptureRecording recording;
  // After the header the mark joins the first field. The quoted field keeps those bytes as
  // written, since no control byte is among them.
  EXPECT_EQ(Read("frequency,timestamp,dx,dy\n\xEF\xBB\xBF"
                 "1000,1,2,3\n",
                 recording),
            "swing.csv:2: frequency is not a signed decimal integer: \"\xEF\xBB\xBF"
            "1000\"");
}

TEST(CaptureRecordingReader, ReadsReportByReportWithTheCommentsFirst) {
  std::istringstream in(
      "# bench 3\nfrequency,timestamp,dx,dy\n1000,1,2,3\n\n1000,2,-4,5\n1000,x,0,0\n");
  CaptureRecordingReader reader(in, "swing.csv");
  ASSERT_TRUE(reader.ReadHeader());
  EXPECT_EQ(reader.comments(), std::vector<std::string>{" bench 3"});
  RecordedReport report;
  ASSERT_TRUE(reader.Next(report));
  EXPECT_EQ(report, (RecordedReport{1000, 1, 2, 3}));
  ASSERT_TRUE(reader.Next(report));
  EXPECT_EQ(report, (RecordedReport{1000, 2, -4, 5}));
  EXPECT_FALSE(reader.Next(report));
  EXPECT_EQ(reader.error(), "swing.csv:6: timestamp is not a signed decimal integer: \"x\"");
  EXPECT_FALSE(reader.Next(report)) << "stays at its error";
}

// With a sink the comment block is handed over line by line, numbered as in
// the file, and not kept.
TEST(CaptureRecordingReader, CommentsGoToTheSinkAndAreNotKept) {
  // A '#' after leading blanks still starts a comment, a lone '#' gives an empty text, and the CR
  // of the first line is dropped.
  std::istringstream in("# one\r\n  # two\n#\nfrequency,timestamp,dx,dy\n1000,1,2,3\n");
  std::vector<std::pair<std::uint64_t, std::string>> seen;
  CaptureRecordingReader reader(in, "swing.csv", [&](std::uint64_t line, std::string_view text) {
    seen.emplace_back(line, text);
  });
  RecordedReport report;
  // Next is called without ReadHeader, so it reads the comments and header itself first.
  ASSERT_TRUE(reader.Next(report));
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, std::string>>{
                      {1, " one"}, {2, " two"}, {3, ""}}));
  EXPECT_TRUE(reader.comments().empty());
}

// Blank lines cost no memory and count as lines: a fault past line 2^31 is
// named by its true number. About a minute of reading, so run by hand:
//   build/tests/test_capture_recording --gtest_also_run_disabled_tests
//     --gtest_filter='*LineNumbersPast*'
TEST(CaptureRecordingReader, DISABLED_LineNumbersPastTwoToThe31) {
  // The header, 2^31 + 1 blank lines, then a bad line, made as it is read.
  class Lines : public std::streambuf {
   public:
    // The get area starts empty, so the first read calls underflow.
    Lines() { setg(block_, block_, block_); }

   protected:
    // Each call refills the 64 KiB block: the header once, then as many newlines as fit and
    // remain.
    int_type underflow() override {
      if (done_) return traits_type::eof();
      std::size_t n = 0;
      if (!started_) {
        const std::string header = "frequency,timestamp,dx,dy\n";
        n = header.copy(block_, header.size());
        started_ = true;
      }
      while (n < sizeof block_ && blanks_ > 0) {
        block_[n++] = '\n';
        --blanks_;
      }
      // The bad line goes in only after the last blank, and only with room left in the block;
      // otherwise it waits for the next call.
      if (blanks_ == 0 && n + 8 <= sizeof block_) {
        n += std::string("bad\n").copy(block_ + n, 4);
        done_ = true;
      }
      setg(block_, block_, block_ + n);
      return traits_type::to_int_type(block_[0]);
    }

   private:
    char block_[1 << 16];
    std::uint64_t blanks_ = (std::uint64_t{1} << 31) + 1;
    bool started_ = false;
    bool done_ = false;
  } lines;
  std::istream in(&lines);
  CaptureRecordingReader reader(in, "long.csv");
  RecordedReport report;
  EXPECT_FALSE(reader.Next(report));
  // "bad" holds no comma, hence one field found.
  EXPECT_EQ(reader.error(), "long.csv:2147483651: expected 4 fields, found 1");
}

TEST(CaptureRecordingReader, OverlongLineIsAnErrorNotAnAllocation) {
  std::istringstream in("frequency,timestamp,dx,dy\n1000,1,2," +
                        std::string(CaptureRecordingReader::kMaxLineBytes + 1, '7') + "\n");
  CaptureRecordingReader reader(in, "swing.csv");
  RecordedReport report;
  EXPECT_FALSE(reader.Next(report));
  EXPECT_EQ(reader.error(), "swing.csv:2: line is longer than 65536 bytes");
}

TEST(CaptureRecordingFile, WrittenFileReadsBackTheSame) {
  CaptureRecording recording;
  // A comment holding a line break is written as two comment lines and reads back as two.
  recording.comments = {" simulated mouse, seed 7", "two\nlines"};
  recording.reports = {{125, 0, 0, 0}, {125, 1, -30, 2}, {1000000000, -5, INT32_MIN, INT32_MAX}};
  const std::string path =
      (std::filesystem::path(::testing::TempDir()) / "round-trip.csv").string();
  ASSERT_EQ(SaveCaptureRecording(path, recording), "");

  CaptureRecording back;
  ASSERT_EQ(LoadCaptureRecording(path, back), "");
  EXPECT_EQ(back.reports, recording.reports);
  EXPECT_EQ(back.comments, (std::vector<std::string>{" simulated mouse, seed 7", "two", "lines"}));
  std::filesystem::remove(path);
}

TEST(CaptureRecordingFile, FileThatIsNoRecordingIsNamedWithWhatItIs) {
  // The process id in the folder name keeps runs of this test apart.
  const std::string dir = ::testing::TempDir() + "recording_files_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  ASSERT_EQ(mkfifo((dir + "/pipe.csv").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string error;
  };
  // The line break in the path appears escaped in the message.
  const Case cases[] = {
      {"/nonexistent/none.csv",
       "/nonexistent/none.csv: cannot be opened: No such file or directory"},
      {dir, dir + ": is a directory"},
      // Opened without waiting for a writer, and refused.
      {dir + "/pipe.csv", dir + "/pipe.csv: is a named pipe, not a file"},
      {"/nonexistent/line\nbreak.csv",
       "/nonexistent/line\\x0Abreak.csv: cannot be opened: No such file or directory"},
  };
  for (const Case& c : cases) {
    CaptureRecording recording;
    EXPECT_EQ(LoadCaptureRecording(c.path, recording), c.error);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mqt
