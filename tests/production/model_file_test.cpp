// The model file: a line per model read into its limits, every fault refused
// with its file, line and reason, and a limits version that follows the
// limits, not the way their line is written.
#include "production/model_file.h"

#include <gtest/gtest.h>

namespace mqt {
namespace {

TEST(ModelFile, ReadsEveryModelWithItsLimits) {
  // The text opens with a byte-order mark and a comment, ends its first lines in CR LF and later
  // ones in LF, and spaces the second model's limits with a tab and double blanks. All of it is
  // accepted.
  const ModelFile file = ParseModelFile(
      "\xEF\xBB\xBF# Line 3, spring batch\r\n"
      "\r\n"
      "Kestrel K2: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10%\r\n"
      "  Corvid Glider 3 :\tlowest-score=80  report-rate=1000 rate-tolerance=50Hz "
      "usb-id=vid_f0b2&pid_0084 serial-pattern=CG3-[0-9]{6}\n"
      "Plain: lowest-score=0 start-within=25s\n",
      "models.txt");
  // ASSERT stops the test before models is indexed when the parse failed.
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.models.size(), 3u);

  const ModelLimits& k2 = file.models[0];
  EXPECT_EQ(k2.name, "Kestrel K2");
  EXPECT_EQ(k2.line, 3);
  EXPECT_EQ(k2.lowest_score, 85);
  EXPECT_EQ(k2.most_lost_reports, 0);
  EXPECT_EQ(k2.report_rate_hz, 125.0);
  // RateTolerance{10, true} reads as 10 percent, and the second model's {50, false} as 50 Hz.
  EXPECT_EQ(k2.rate_tolerance, (RateTolerance{10, true}));
  // A limit that is not written stays empty, as usb_id does here and most_lost_reports below.
  EXPECT_FALSE(k2.usb_id);

  const ModelLimits& glider = file.models[1];
  EXPECT_EQ(glider.name, "Corvid Glider 3");
  EXPECT_EQ(glider.rate_tolerance, (RateTolerance{50, false}));
  // usb-id is kept upper-cased: vid_f0b2&pid_0084 reads back as VID_F0B2&PID_0084.
  EXPECT_EQ(glider.usb_id, "VID_F0B2&PID_0084");
  EXPECT_EQ(glider.serial_pattern, "CG3-[0-9]{6}");
  EXPECT_FALSE(glider.most_lost_reports);

  // A unit is given 10 s to start moving unless its model says otherwise.
  EXPECT_EQ(StartWithinSeconds(k2), 10);
  EXPECT_EQ(StartWithinSeconds(file.models[2]), 25);
  // Find compares names exactly, letter case included, and returns a pointer into models, or
  // nullptr.
  EXPECT_EQ(file.Find("Plain"), &file.models[2]);
  EXPECT_EQ(file.Find("plain"), nullptr);
}

TEST(ModelFile, AFaultRefusesTheWholeFileWithLineAndReason) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The cases set the limits' ranges: lowest-score is a whole number from 0 to 98, and report-rate
  // is above 0 and at most 8000 and only written with rate-tolerance. A percent tolerance stays
  // below 100, and start-within is whole seconds from 1 s to 600 s with its s. A model's name may
  // appear once in the file and each limit once per line. For the oversized pattern, only the text
  // up to the library's message is compared.
  const Case cases[] = {
      {"", "m.txt: names no model"},
      {"# only a comment\n\n", "m.txt: names no model"},
      {"A: lowest-score=80\nB lowest-score=80\n",
       "m.txt:2: no colon after the model's name (\"name: lowest-score=85 ...\")"},
      {": lowest-score=80", "m.txt:1: the model has no name before its colon"},
      {"A: most-lost-reports=0", "m.txt:1: the model \"A\" has no lowest-score"},
      {"A: lowest-score=99",
       "m.txt:1: lowest-score must be a whole number from 0 to 98, not \"99\""},
      {"A: lowest-score=8O",
       "m.txt:1: lowest-score must be a whole number from 0 to 98, not \"8O\""},
      {"A: lowest-score=80 lowest-score=85", "m.txt:1: lowest-score is given twice"},
      {"A: lowest-score=80 most-lost-reports=-1",
       "m.txt:1: most-lost-reports must be a count, not \"-1\""},
      {"A: lowest-score=80 report-rate=125",
       "m.txt:1: report-rate and rate-tolerance come together"},
      {"A: lowest-score=80 rate-tolerance=5%",
       "m.txt:1: report-rate and rate-tolerance come together"},
      {"A: lowest-score=80 report-rate=0 rate-tolerance=5%",
       "m.txt:1: report-rate must be hertz above 0 and at most 8000, not \"0\""},
      {"A: lowest-score=80 report-rate=inf rate-tolerance=5%",
       "m.txt:1: report-rate must be hertz above 0 and at most 8000, not \"inf\""},
      {"A: lowest-score=80 report-rate=125 rate-tolerance=5",
       "m.txt:1: rate-tolerance must end in % or Hz (\"10%\", \"50Hz\"), not \"5\""},
      {"A: lowest-score=80 report-rate=125 rate-tolerance=100%",
       "m.txt:1: rate-tolerance must be a percent below 100 or hertz, not \"100%\""},
      {"A: lowest-score=80 usb-id=VID_12&PID_0001",
       "m.txt:1: usb-id must read VID_vvvv&PID_pppp in hexadecimal, not \"VID_12&PID_0001\""},
      {"A: lowest-score=80 serial-pattern=SN-[0-9",
       "m.txt:1: serial-pattern \"SN-[0-9\" is no pattern: missing ]: [0-9"},
      // The engine's words quote the pattern; a control byte in it is shown escaped.
      {"A: serial-pattern=[K2\x06",
       "m.txt:1: serial-pattern \"[K2\\x06\" is no pattern: missing ]: [K2\\x06"},
      // What only a backtracking engine does, and a pattern too large to hold.
      {"A: serial-pattern=(K2)-\\1",
       "m.txt:1: serial-pattern \"(K2)-\\1\" is no pattern: invalid escape"},
      {"A: serial-pattern=K2(?=-)",
       "m.txt:1: serial-pattern \"K2(?=-)\" is no pattern: invalid perl"},
      {"A: serial-pattern=((((K{100}){100}){100}){100})",
       "m.txt:1: serial-pattern \"((((K{100}){100}){100}){100})\" is no pattern: "},
      {"A: lowest-score=80 colour=blue",
       "m.txt:1: unknown limit \"colour\" (known: lowest-score, most-lost-reports, report-rate, "
       "rate-tolerance, usb-id, serial-pattern, start-within)"},
      {"A: lowest-score=80 start-within=10",
       "m.txt:1: start-within must be whole seconds from 1s to 600s, not \"10\""},
      {"A: lowest-score=80 start-within=0s",
       "m.txt:1: start-within must be whole seconds from 1s to 600s, not \"0s\""},
      {"A: lowest-score=80 start-within=601s",
       "m.txt:1: start-within must be whole seconds from 1s to 600s, not \"601s\""},
      {"A: lowest-score=80 start-within=2.5s",
       "m.txt:1: start-within must be whole seconds from 1s to 600s, not \"2.5s\""},
      {"A: lowest-score=80 grade", "m.txt:1: limit \"grade\" has no =value"},
      {"A\x1B[31m: lowest-score=80",
       "m.txt:1: the model's name \"A\\x1B[31m\" holds a control character"},
      {"A: lowest-score=80\n# B\nA: lowest-score=85\n",
       "m.txt:3: the model \"A\" is named before, on line 1"},
      // A Latin-1 name, as an older editor saves it.
      {"A: lowest-score=80\nM\xFCller M1: lowest-score=80\n",
       "m.txt:2: holds bytes that are not UTF-8 text (save the file as UTF-8)"},
      // Saved by an editor as UTF-16 or UTF-32, with its mark or without.
      {std::string("\xFF\xFE"
                   "A\0:\0 \0",
                   8),
       "m.txt:1: the file is UTF-16 (little-endian) text (save it as UTF-8)"},
      {std::string("\0A\0:\0 ", 6),
       "m.txt:1: the file is UTF-16 (big-endian) text (save it as UTF-8)"},
      {std::string("\0\0\xFE\xFF\0\0\0A", 8), "m.txt:1: the file is UTF-32 (big-endian) text"},
      // A long value is quoted in part.
      {"A: lowest-score=" + std::string(500'000, '7'),
       "m.txt:1: lowest-score must be a whole number from 0 to 98, not \"" + std::string(80, '7') +
           "... (500000 bytes)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case is its own parse, and a fault on any line leaves models empty, so the file is
    // refused as a whole.
    const ModelFile file = ParseModelFile(c.text, "m.txt");
    // A pattern's fault is told in the library's own words after the colon.
    EXPECT_EQ(file.error.substr(0, c.error.size()), c.error);
    // The 400-byte bound holds for the 500000-byte value too, which is quoted by its first 80
    // bytes and its length.
    EXPECT_LT(file.error.size(), 400u);
    EXPECT_TRUE(file.models.empty());
  }
}

TEST(ModelFile, LimitsVersionFollowsTheLimitsNotTheirWriting) {
  // version parses a one-line file and returns its model's LimitsVersion, or an empty string when
  // parsing failed.
  const auto version = [](const std::string& line) {
    const ModelFile file = ParseModelFile(line, "m.txt");
    EXPECT_EQ(file.error, "") << line;
    return file.models.empty() ? std::string() : LimitsVersion(file.models[0]);
  };
  const std::string base =
      version("Kestrel K2: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10%");
  EXPECT_EQ(base.size(), 16u);
  // The version is 16 lower-case hexadecimal digits. The reordered line below, with blanks before
  // the colon and 10.0% and 125.0, must give the same version, so it depends on the parsed values
  // and not on the text.
  EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The same limits written otherwise.
  EXPECT_EQ(version("  Kestrel K2 :rate-tolerance=10.0%   report-rate=125.0 lowest-score=85 "
                    "most-lost-reports=0"),
            base);
  // Any limit changed, added or taken away, or another name.
  for (const char* other : {
           "Kestrel K2: lowest-score=86 most-lost-reports=0 report-rate=125 rate-tolerance=10%",
           "Kestrel K2: lowest-score=85 most-lost-reports=1 report-rate=125 rate-tolerance=10%",
           "Kestrel K2: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10Hz",
           "Kestrel K2: lowest-score=85 report-rate=125 rate-tolerance=10%",
           "Kestrel K2: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10% "
           "usb-id=VID_F0A1&PID_C077",
           "Kestrel K3: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10%",
       }) {
    // Each line differs from the base in one way: a limit's value or unit, a limit taken away or
    // added, or the name. Each must give another version.
    EXPECT_NE(version(other), base) << other;
  }
}

}  // namespace
}  // namespace mqt
