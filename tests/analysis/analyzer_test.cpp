// mouse-quality-analyze against the analysis as the station runs it: the same
// recording placed record by record as a test places it, analysed with the
// same parameters, must give the same JSON values.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "base/capture_recording.h"
#include "capture/record_placement.h"
#include "capture/sample_timeline.h"
#include "support/recording_sink.h"
#include "support/swing_recording.h"
#include "support/temp_folder.h"
#include "support/usb_mouse_recording.h"

namespace mqt {
namespace {

const std::string kAnalyzer = std::string(MQT_BIN_DIR) + "/mouse-quality-analyze";
const std::string kFixtures = std::string(MQT_FIXTURES_DIR) + "/analysis/";

struct AnalyzerRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

AnalyzerRun Analyze(const std::vector<std::string>& args) {
  // Tests run in parallel processes: each run gets its own file for stderr.
  std::string err_path = ::testing::TempDir() + "analyzer_stderr_XXXXXX";
  const int fd = mkstemp(err_path.data());
  if (fd < 0) return {};
  close(fd);
  std::string command = Quoted(kAnalyzer);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " 2>" + Quoted(err_path);
  AnalyzerRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  {
    std::ifstream err(err_path);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  }
  std::remove(err_path.c_str());
  return run;
}

// What the station's window path works on: the recording's reports handed to
// record placement one by one until the timeline is full, then the analysis.
struct StationRun {
  std::unique_ptr<SampleTimeline> timeline = std::make_unique<SampleTimeline>();
  std::vector<std::string> interval_lines;
  AnalysisResult result;
};

StationRun RunAsStation(const std::string& path, const AnalysisParams& params,
                        const PlacementSettings& settings) {
  StationRun s;
  CaptureRecording recording;
  EXPECT_EQ(LoadCaptureRecording(path, recording), "");
  s.timeline->Reset();
  SlotCarry carry;
  RecordingSink sink;
  sink.mode = params.operator_mode;
  RecordPlacement placement(*s.timeline, carry, sink, settings);
  for (const RecordedReport& r : recording.reports) {
    if (placement.TimelineFull()) break;
    placement.Place(CaptureRecord{r.frequency, r.timestamp, "", r.dx, r.dy});
  }
  s.interval_lines = sink.Memo();
  s.result = RunAnalysis(*s.timeline, params);
  return s;
}

std::vector<std::string> Strings(const QJsonValue& v) {
  std::vector<std::string> out;
  for (const QJsonValue& e : v.toArray()) out.push_back(e.toString().toStdString());
  return out;
}

std::string Text(const QJsonValue& v) { return v.toString().toStdString(); }

void ExpectSame(const QJsonObject& json, const StationRun& s) {
  const AnalysisResult& r = s.result;
  EXPECT_EQ(Text(json["verdict"]), VerdictName(r.verdict));
  EXPECT_EQ(json["sample_count"].toInt(), s.timeline->sample_count);
  const QJsonArray timeline = json["timeline"].toArray();
  ASSERT_EQ(timeline.size(), s.timeline->sample_count);
  for (int i = 0; i < timeline.size(); ++i) {
    const QJsonObject e = timeline[i].toObject();
    const SampleSlot& slot = s.timeline->entries[static_cast<std::size_t>(i)];
    ASSERT_EQ(e["valid"].toInt(), slot.valid) << i;
    if (slot.valid == 0) continue;
    ASSERT_EQ(e["dx"].toInt(), slot.dx) << i;
    ASSERT_EQ(e["dy"].toInt(), slot.dy) << i;
    ASSERT_EQ(e["interval_ms"].toInt(), slot.interval_ms) << i;
    ASSERT_EQ(e["elapsed_ms"].toInt(), slot.elapsed_ms) << i;
  }
  EXPECT_EQ(Strings(json["interval_lines"]), s.interval_lines);
  EXPECT_EQ(Strings(json["axis_log"]), r.axis_log);
  if (r.verdict == Verdict::NotRun) {
    EXPECT_TRUE(json["deviation_sum"].isNull());
    EXPECT_TRUE(json["continuity"].isNull());
  } else {
    EXPECT_EQ(static_cast<float>(json["deviation_sum"].toDouble()), r.deviation_sum);
    EXPECT_EQ(json["deviation_sum"].toDouble(), static_cast<double>(r.deviation_sum));
    EXPECT_EQ(json["continuity"].toBool(), r.continuity);
    EXPECT_EQ(json["reversal_count"].toInt(), r.reversal_count);
    EXPECT_EQ(json["peak_count"].toInt(), r.peak_count);
    EXPECT_EQ(json["shortest_interval"].toInt(), r.shortest_interval);
  }
  if (r.score) {
    EXPECT_EQ(json["d_value"].toDouble(), r.score->d_value);
    EXPECT_EQ(json["difference_value"].toDouble(), static_cast<double>(r.score->difference_value));
    EXPECT_EQ(json["score"].toInt(), r.score->score);
    EXPECT_EQ(Text(json["score_caption"]), r.score->score_caption);
    EXPECT_EQ(Text(json["grade"]), r.score->grade);
    EXPECT_EQ(Text(json["advice_key"]), r.score->advice_key);
    EXPECT_EQ(json["advice_font_size"].toInt(), r.score->advice_font_size);
    EXPECT_EQ(Text(json["difference_caption"]), r.score->difference_caption);
    if (r.score->summary_line) {
      EXPECT_EQ(Text(json["summary_line"]), *r.score->summary_line);
    } else {
      EXPECT_TRUE(json["summary_line"].isNull());
    }
  } else {
    for (const char* name :
         {"d_value", "difference_value", "score", "score_caption", "grade", "advice_key",
          "advice_font_size", "difference_caption", "summary_line"}) {
      EXPECT_TRUE(json[name].isNull()) << name;
    }
  }
  if (r.algorithms) {
    const QJsonObject algorithms = json["algorithms"].toObject();
    const char* names[] = {"A", "B", "C", "D"};
    for (int k = 0; k < 4; ++k) {
      const QJsonObject a = algorithms[names[k]].toObject();
      EXPECT_EQ(Text(a["d_label"]), (*r.algorithms)[k].d_label) << names[k];
      EXPECT_EQ(Text(a["score_label"]), (*r.algorithms)[k].score_label) << names[k];
      EXPECT_EQ(Strings(a["memo"]), (*r.algorithms)[k].memo) << names[k];
    }
  } else {
    EXPECT_TRUE(json["algorithms"].isNull());
  }
}

QJsonObject Parse(const AnalyzerRun& run) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  EXPECT_TRUE(doc.isObject());
  return doc.object();
}

TEST(Analyzer, SimulatedMiceGiveTheSameResultAsTheStation) {
  struct Case {
    const char* file;
    std::vector<std::string> args;
    const char* verdict;
    int min_score;
    int max_score;
  };
  const Case cases[] = {
      {"smooth-sensor.csv", {}, "scored", 90, 98},
      {"jittery-sensor.csv", {}, "scored", 0, 59},
      {"too-slow.csv", {}, "MsgTooSlow", 0, 0},
      {"few-peaks.csv", {}, "MsgFewPeak", 0, 0},
      {"gap.csv", {}, "MsgFailScore", 0, 0},
      // Expert mode scores the slow test too, and fills the console.
      {"too-slow.csv", {"--mode", "Expert"}, "scored", 0, 98},
      {"smooth-sensor.csv", {"--mode=Expert", "--language", "German"}, "scored", 90, 98},
      {"smooth-sensor.csv", {"--screen-width", "800"}, "scored", 90, 98},
      {"smooth-sensor.csv", {"--interval", "08"}, "not_run", 0, 0},
      {"smooth-sensor.csv", {"--interval", " 8"}, "not_run", 0, 0},
      {"smooth-sensor.csv", {"--interval", "16"}, "not_run", 0, 0},
      {"smooth-sensor.csv", {"--last-position", "700"}, "MsgFailScore", 0, 0},
      {"smooth-sensor.csv", {"--peak-threshold", "40"}, "MsgTooSlow", 0, 0},
  };
  for (const Case& c : cases) {
    std::string name = c.file;
    for (const std::string& a : c.args) name += " " + a;
    SCOPED_TRACE(name);

    std::vector<std::string> args = c.args;
    args.push_back(kFixtures + c.file);
    const AnalyzerRun run = Analyze(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QJsonObject json = Parse(run);
    EXPECT_EQ(Text(json["verdict"]), c.verdict);
    if (json["score"].isDouble()) {
      EXPECT_GE(json["score"].toInt(), c.min_score);
      EXPECT_LE(json["score"].toInt(), c.max_score);
    }

    // The same settings as the station's window would take from its controls.
    AnalysisParams params;
    PlacementSettings settings;
    settings.last_position = 964;
    for (std::size_t k = 0; k < c.args.size(); ++k) {
      const std::string& a = c.args[k];
      const std::string next = k + 1 < c.args.size() ? c.args[k + 1] : "";
      if (a == "--mode" || a == "--mode=Expert") params.operator_mode = "Expert";
      if (a == "--language") params.active_language = next;
      if (a == "--screen-width") params.screen_width = std::stoi(next);
      if (a == "--interval") {
        params.interval_text = next;
        settings.slot_length = std::stoi(next);  // as the window's field reads it
      }
      if (a == "--last-position") settings.last_position = std::stoi(next);
      if (a == "--peak-threshold") params.peak_threshold = std::stoi(next);
    }
    ExpectSame(json, RunAsStation(kFixtures + c.file, params, settings));
  }
}

// A saved test's settings lines count as the options they name would, and
// an option given wins over its line.
TEST(Analyzer, SettingsLinesOfASavedTestCountUnlessAnOptionIsGiven) {
  std::string dir = ::testing::TempDir() + "analyzer_lines_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  struct Case {
    const char* fixture;
    std::string lines;                 // put before the fixture's own
    std::vector<std::string> options;  // given with the file
    std::vector<std::string> same_as;  // options on the plain fixture, same JSON
  };
  const Case cases[] = {
      {"too-slow.csv", "# operator-mode: Expert\n", {}, {"--mode", "Expert"}},
      {"too-slow.csv", "# operator-mode: Expert\n", {"--mode="}, {}},
      {"smooth-sensor.csv",
       "# screen-width: 800\n# language: German\n",
       {},
       {"--screen-width", "800", "--language", "German"}},
      {"smooth-sensor.csv", "# last-position: 700\n", {}, {"--last-position", "700"}},
      {"smooth-sensor.csv", "# last-position: 700\n", {"--last-position", "964"}, {}},
      {"smooth-sensor.csv", "# interval-text: 08\n# slot-length: 8\n", {}, {"--interval", "08"}},
      {"smooth-sensor.csv", "# interval-text: 08\n", {"--interval", "8"}, {}},
      {"jittery-sensor.csv",
       "# slot-carry: 1\n# peak-threshold: 40\n",
       {},
       {"--slot-carry", "1", "--peak-threshold", "40"}},
      // Number options read as the station's fields read them, a plus sign
      // included, as --interval always did.
      {"jittery-sensor.csv", "", {"--peak-threshold", "+40"}, {"--peak-threshold", "40"}},
      {"smooth-sensor.csv",
       "",
       {"--screen-width=+800", "--last-position", "+700"},
       {"--screen-width", "800", "--last-position", "700"}},
      // The outcome's lines and free text change nothing.
      {"jittery-sensor.csv", "# verdict: scored\n# score: 97\n# mouse: made-up\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::ifstream fixture(kFixtures + c.fixture, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(fixture)),
                           std::istreambuf_iterator<char>());
    const std::string saved = dir + "/saved.csv";
    std::ofstream(saved, std::ios::binary) << c.lines << text;

    std::vector<std::string> args = c.options;
    args.push_back(saved);
    const AnalyzerRun run = Analyze(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> plain_args = c.same_as;
    plain_args.push_back(kFixtures + c.fixture);
    const AnalyzerRun plain = Analyze(plain_args);
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(run.out, plain.out);
  }

  // A settings line the station could not have used is bad input, named by
  // its line, even where another line or an option would give the value.
  const struct {
    std::string lines;
    std::vector<std::string> options;
    std::string said;
  } bad_cases[] = {
      {"# slot-length: eight\n", {}, ":2: slot-length is not a whole number: \"eight\""},
      {"# interval-text: abc\n",
       {},
       ":2: interval-text is not a whole number of at least 1: \"abc\""},
      {"# slot-length: 8\n# interval-text: abc\n",
       {"--interval", "8"},
       ":3: interval-text is not a whole number of at least 1: \"abc\""},
      {"# interval-text: 0\n", {}, ":2: interval-text is not a whole number of at least 1: \"0\""},
      {"# interval-text: 8.5\n",
       {},
       ":2: interval-text is not a whole number of at least 1: \"8.5\""},
  };
  for (const auto& c : bad_cases) {
    SCOPED_TRACE(c.lines);
    const std::string bad = dir + "/bad.csv";
    std::ofstream(bad, std::ios::binary) << "# saved\n"
                                         << c.lines << "frequency,timestamp,dx,dy\n1000,1,2,3\n";
    std::vector<std::string> args = c.options;
    args.push_back(bad);
    const AnalyzerRun run = Analyze(args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, bad + c.said + "\n");
  }
  std::filesystem::remove_all(dir);
}

TEST(Analyzer, BadInputNamesFileAndLineAndExitsWith2) {
  std::string dir = ::testing::TempDir() + "analyzer_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  dir += "/";
  struct Case {
    const char* name;
    const char* content;  // nullptr: the file does not exist
    const char* where;    // expected in the one error line
  };
  const Case cases[] = {
      {"missing.csv", nullptr, "missing.csv"},
      {"bad-header.csv", "# a comment\nfrequency,timestamp,dx\n1000,1,2,3\n", "bad-header.csv:2:"},
      {"not-four.csv", "frequency,timestamp,dx,dy\n1000,1,2,3\n1000,2,3\n", "not-four.csv:3:"},
      {"not-integer.csv", "frequency,timestamp,dx,dy\n1000,1,2,x\n", "not-integer.csv:2:"},
      {"zero-frequency.csv", "frequency,timestamp,dx,dy\n1000,1,2,3\n0,2,3,4\n",
       "zero-frequency.csv:3:"},
      {"negative-frequency.csv", "frequency,timestamp,dx,dy\n-5,1,2,3\n",
       "negative-frequency.csv:2:"},
      {"empty.csv", "", "empty.csv:1:"},
      {"plus-minus.csv", "frequency,timestamp,dx,dy\n1000,1,+-35,3\n",
       "plus-minus.csv:2: dx is not a signed decimal integer: \"+-35\""},
      {"control.csv", "frequency,timestamp,dx,dy\n1000,1,2,\x01\n",
       "control.csv:2: dy is not a signed decimal integer: \"\\x01\""},
      {"late-fault.csv", nullptr, "late-fault.csv:3002:"},
      {"nul.csv", nullptr, "nul.csv:2: dx is not a signed decimal integer: \"2\\x00\""},
  };
  for (const Case& c : cases) {
    const std::string path = dir + c.name;
    std::remove(path.c_str());
    if (c.content != nullptr) std::ofstream(path) << c.content;
    if (std::string(c.name) == "nul.csv") {
      std::ofstream(path) << std::string("frequency,timestamp,dx,dy\n1000,1,2\0,3\n", 38);
    }
    if (std::string(c.name) == "late-fault.csv") {
      // A fault long after the timeline is full is still found.
      std::ofstream out(path);
      out << "frequency,timestamp,dx,dy\n";
      for (int i = 0; i < 3000; ++i) out << "1000000," << 1000000 + i * 8000 << ",5,0\n";
      out << "1000000,1,2\n";
    }
    const AnalyzerRun run = Analyze({path});
    EXPECT_EQ(run.exit_code, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(c.where), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    std::remove(path.c_str());
  }
  rmdir(dir.c_str());
}

TEST(Analyzer, BadOptionsExitWith2) {
  const std::string file = kFixtures + "smooth-sensor.csv";
  const std::string station_refusal =
      "The interval (ms) must be a whole number of at least 1 millisecond.";
  struct Case {
    std::vector<std::string> args;
    std::string said;  // part of the one error line
  };
  const Case cases[] = {
      {{}, "no recording given"},
      {{"--unknown", "1", file}, "unknown option --unknown"},
      {{"--screen-width", "wide", file}, "\"wide\""},
      {{"--screen-width", "0", file}, "--screen-width"},
      {{"--last-position", "-3", file}, "--last-position"},
      {{"--peak-threshold", "ten", file}, "\"ten\""},
      {{file, file}, "more than one recording"},
      {{file, "--mode"}, "--mode needs a value"},
      // An interval the station refuses is refused here, with its message.
      {{"--interval", "0", file}, station_refusal},
      {{"--interval", "-5", file}, station_refusal},
      {{"--interval=abc", file}, "--interval \"abc\": " + station_refusal},
      {{"--interval", "", file}, station_refusal},
      {{"--interval", "8.5", file}, station_refusal},
      {{"--interval", "+-8", file}, station_refusal},
      // Control bytes in what is quoted are shown escaped (a NUL cannot be
      // in an argument; the recordings' NUL is in BadInputNamesFileAndLine).
      {{"--interval", "8\x01", file}, "\"8\\x01\""},
      {{"--mo\x1B[2Jde", "x", file}, "unknown option --mo\\x1B[2Jde"},
      // "--" ends the options, so only one recording may follow it.
      {{"--", file, file}, "more than one recording"},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.args) name += " [" + a + "]";
    const AnalyzerRun run = Analyze(c.args);
    EXPECT_EQ(run.exit_code, 2) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << name << ": " << run.err;
  }
  const AnalyzerRun help = Analyze({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--peak-threshold"), std::string::npos);
}

// What a recording can be besides a good file: a spreadsheet's copy with a
// byte order mark loads; a folder, a named pipe or a path with control bytes
// is refused at once with what it is.
TEST(Analyzer, RecordingPathsAndTheirMessages) {
  std::string dir = ::testing::TempDir() + "analyzer_paths_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::ifstream smooth(kFixtures + "smooth-sensor.csv", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(smooth)),
                         std::istreambuf_iterator<char>());
  std::ofstream(dir + "/bom.csv", std::ios::binary) << "\xEF\xBB\xBF" << text;
  std::ofstream(dir + "/--mode", std::ios::binary) << text;
  ASSERT_EQ(mkfifo((dir + "/pipe.csv").c_str(), 0600), 0);
  const AnalyzerRun plain = Analyze({kFixtures + "smooth-sensor.csv"});
  ASSERT_EQ(plain.exit_code, 0);

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // exactly, "" for none
  };
  const Case cases[] = {
      {{dir + "/bom.csv"}, 0, ""},
      {{"--", dir + "/--mode"}, 0, ""},
      {{"--mode", "Expert", "--", dir + "/--mode"}, 0, ""},
      {{dir}, 2, dir + ": is a directory\n"},
      {{dir + "/pipe.csv"}, 2, dir + "/pipe.csv: is a named pipe, not a file\n"},
      {{dir + "/a\tb\x7F.csv"},
       2,
       dir + "/a\\x09b\\x7F.csv: cannot be opened: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const AnalyzerRun run = Analyze(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args.back() << ": " << run.err;
    EXPECT_EQ(run.err, c.err);
    if (c.exit_code == 0 && c.args.size() == 1) {
      EXPECT_EQ(run.out, plain.out) << c.args.back();
    }
  }
  std::filesystem::remove_all(dir);
}

// The recordings of the Linux input tools are read by what they hold: an
// evemu-record file and a libinput record file of one mouse give what the
// station's CSV of its frames gives, under whatever name they come; a bad one
// is refused with file, line and cause.
TEST(Analyzer, ReadsTheInputToolsRecordingsByTheirContent) {
  std::string dir = ::testing::TempDir() + "analyzer_tools_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string evdev = std::string(MQT_FIXTURES_DIR) + "/evdev/";
  std::filesystem::copy_file(evdev + "slimline-touch-mouse.events", dir + "/touch.csv");
  std::ofstream(dir + "/cut") << "E: 0.000100 0002 0000 5\nE: 0.000100 0000 0000 0\n"
                                 "E: 0.000200 0002 0000 5\n";
  const AnalyzerRun csv =
      Analyze({std::string(MQT_FIXTURES_DIR) + "/capture/slimline-touch-mouse.csv"});
  ASSERT_EQ(csv.exit_code, 0) << csv.err;
  for (const std::string& path : {evdev + "slimline-touch-mouse.events",
                                  evdev + "slimline-touch-mouse.yml", dir + "/touch.csv"}) {
    const AnalyzerRun run = Analyze({path});
    EXPECT_EQ(run.exit_code, 0) << path << ": " << run.err;
    EXPECT_EQ(run.out, csv.out) << path;
  }
  const AnalyzerRun cut = Analyze({dir + "/cut"});
  EXPECT_EQ(cut.exit_code, 2);
  EXPECT_EQ(cut.err, dir +
                         "/cut:3: the last frame has no SYN_REPORT: the recording ends inside a "
                         "frame (cut short?)\n");
  std::filesystem::remove_all(dir);
}

// The report timing the analyser prints is what scripts/report-timing.py
// works out on its own from the same files: mice at 125, 1000 and 8000 Hz
// with late and missed reports, a pause and an overflow, the station's CSV
// (a clock that steps back, reports without movement), a libinput record
// file and a real PS/2 mouse.
TEST(Analyzer, ReportTimingAgreesWithTheScript) {
  if (std::system("python3 -c 'import yaml' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with yaml is not installed";
  std::string dir = ::testing::TempDir() + "analyzer_timing_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::vector<std::string> paths;
  for (const int rate : {125, 1000, 8000}) {
    paths.push_back(dir + "/usb-" + std::to_string(rate) + "hz.events");
    std::ofstream(paths.back()) << testing::UsbMouseEvemu(rate, 3.0);
  }
  paths.push_back(kFixtures + "smooth-sensor.csv");
  paths.push_back(std::string(MQT_FIXTURES_DIR) + "/capture/timing-edges.csv");
  paths.push_back(std::string(MQT_FIXTURES_DIR) + "/evdev/slimline-touch-mouse.yml");
  paths.push_back(std::string(MQT_FIXTURES_DIR) + "/evdev/ps2-generic-mouse.events");

  std::string command =
      "python3 " + Quoted(std::string(MQT_ASSETS_DIR) + "/../scripts/report-timing.py");
  for (const std::string& path : paths) command += " " + Quoted(path);
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string script_out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) script_out.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0);
  std::istringstream lines(script_out);

  for (const std::string& path : paths) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << path;
    const QJsonObject script = QJsonDocument::fromJson(QByteArray::fromStdString(line))
                                   .object()["report_timing"]
                                   .toObject();
    const AnalyzerRun run = Analyze({path});
    ASSERT_EQ(run.exit_code, 0) << path << ": " << run.err;
    const QJsonObject station = QJsonDocument::fromJson(QByteArray::fromStdString(run.out))
                                    .object()["report_timing"]
                                    .toObject();
    ASSERT_FALSE(station.isEmpty()) << path;
    EXPECT_EQ(station.keys(), script.keys()) << path;
    for (const QString& key : station.keys()) {
      const QJsonValue mine = station[key];
      const QJsonValue theirs = script[key];
      if (key == "histogram" || mine.isNull() || mine.toDouble() == std::floor(mine.toDouble())) {
        EXPECT_EQ(mine, theirs) << path << ": " << key.toStdString();
      } else {
        EXPECT_NEAR(mine.toDouble(), theirs.toDouble(), 1e-12 * std::abs(theirs.toDouble()))
            << path << ": " << key.toStdString();
      }
    }
  }
  // The generated mice report at their own rates, with their gaps and losses.
  const QJsonObject fastest =
      QJsonDocument::fromJson(QByteArray::fromStdString(Analyze({paths[2]}).out))
          .object()["report_timing"]
          .toObject();
  EXPECT_EQ(fastest["typical_interval_us"].toInt(), 125);
  EXPECT_GE(fastest["gaps"].toInt(), 1);
  EXPECT_EQ(fastest["lost_reports"].toInt(), 2);
  std::filesystem::remove_all(dir);
}

// The same hand on mice of 1000 to 8000 reports per second. Faster than
// 1000 Hz, the reports of each millisecond are combined before placement, so
// the timeline is the 1000 Hz mouse's: to the count when the reports come
// on time, and within the reports that a late or early timestamp moves into
// the next millisecond when they do not. The 1000 Hz mouse's own result is
// what record placement alone gives, as it always was.
TEST(Analyzer, FastMiceGiveTheTimelineOfA1000HzMouse) {
  using testing::SwingOptions;
  std::string dir = ::testing::TempDir() + "analyzer_fast_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  // Saves the recording and returns its path; notes the most one report moved.
  int largest_report = 0;
  const auto save = [&](const std::string& name, const SwingOptions& options) {
    const std::string path = dir + "/" + name + ".csv";
    const std::vector<RecordedReport> reports = testing::SwingRecording(options);
    largest_report = 0;
    for (const RecordedReport& r : reports)
      largest_report = std::max(largest_report, std::abs(r.dx));
    EXPECT_EQ(SaveCaptureRecording(path, {{"made-up mouse swung by one hand"}, reports}), "");
    return path;
  };
  struct Case {
    const char* name;
    SwingOptions mouse;
    bool on_time;
  };
  const Case cases[] = {
      {"2000 Hz", {.report_rate_hz = 2000, .only_when_moved = true}, true},
      {"4000 Hz", {.report_rate_hz = 4000, .only_when_moved = true}, true},
      {"8000 Hz", {.report_rate_hz = 8000, .only_when_moved = true}, true},
      // Stamped off by less than half a slot of the bus: cut between the slots.
      {"2000 Hz, timestamps off by up to 40 us",
       {.report_rate_hz = 2000, .jitter_us = 40, .only_when_moved = true},
       true},
      {"8000 Hz, timestamps off by up to 40 us",
       {.report_rate_hz = 8000, .jitter_us = 40, .only_when_moved = true},
       true},
      // Off by more: some reports land in the neighbouring millisecond.
      {"2000 Hz, timestamps off by up to 0.1 ms",
       {.report_rate_hz = 2000, .jitter_us = 100, .only_when_moved = true},
       false},
  };
  for (const char* mode : {"User", "Expert"}) {
    SCOPED_TRACE(mode);
    // A poll with nothing to report sends nothing, at any rate.
    const std::string reference = save("1000hz", {.report_rate_hz = 1000, .only_when_moved = true});
    const AnalyzerRun slow = Analyze({"--mode", mode, reference});
    ASSERT_EQ(slow.exit_code, 0) << slow.err;
    const QJsonObject expected = Parse(slow);
    AnalysisParams params;
    params.operator_mode = mode;
    ExpectSame(expected, RunAsStation(reference, params, {8, 964, 8}));
    EXPECT_FALSE(expected.contains("reports_combined_per_ms"));
    EXPECT_EQ(Text(expected["verdict"]), "scored");
    const QJsonArray expected_entries = expected["timeline"].toArray();
    ASSERT_EQ(expected_entries.size(), 964);

    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const AnalyzerRun run = Analyze({"--mode", mode, save("fast", c.mouse)});
      ASSERT_EQ(run.exit_code, 0) << run.err;
      const QJsonObject json = Parse(run);
      EXPECT_EQ(json["reports_combined_per_ms"].toBool(), true);
      EXPECT_NEAR(json["measured_report_rate_hz"].toInt(), c.mouse.report_rate_hz,
                  c.mouse.report_rate_hz / 100);
      EXPECT_GT(json["reports_read"].toInt(), json["records_made"].toInt());
      EXPECT_EQ(Text(json["verdict"]), "scored");
      const QJsonArray entries = json["timeline"].toArray();
      ASSERT_EQ(entries.size(), expected_entries.size());
      if (c.on_time) {
        EXPECT_EQ(json["timeline"], expected["timeline"]);
        EXPECT_EQ(json["interval_lines"], expected["interval_lines"]);
        EXPECT_EQ(json["score"], expected["score"]);
        continue;
      }
      // A report moved into a neighbouring millisecond is not lost: the
      // running sum of the movement stays within the reports moved at either
      // end of it, one each. Such a report may also make the movement cross
      // the start threshold a millisecond sooner or later: the timeline then
      // begins one entry off.
      const auto running_difference = [&](int shift) {
        int sum = 0, most = 0;
        for (int i = std::max(0, -shift); i < entries.size() && i + shift < entries.size(); ++i) {
          sum += entries[i]["dx"].toInt() - expected_entries[i + shift]["dx"].toInt();
          most = std::max(most, std::abs(sum));
        }
        return most;
      };
      int shift = 0;
      for (const int s : {-1, 1}) {
        if (running_difference(s) < running_difference(shift)) shift = s;
      }
      EXPECT_LE(running_difference(shift), 2 * largest_report) << "entries " << shift << " off";
      for (int i = std::max(0, -shift); i < entries.size() && i + shift < entries.size(); ++i) {
        const QJsonObject e = entries[i].toObject();
        const QJsonObject x = expected_entries[i + shift].toObject();
        ASSERT_EQ(e["valid"], x["valid"]) << i;
        if (i > 0 && i + shift > 0) {
          ASSERT_EQ(e["interval_ms"], x["interval_ms"]) << i;
        }
        EXPECT_LE(std::abs(e["dx"].toInt() - x["dx"].toInt()), 2 * largest_report) << i;
      }
    }
  }
  std::filesystem::remove_all(dir);
}

// A report stamped hours off is left out as a capture fault and counted, as
// the station counts it with the lost reports; a recording without one says
// nothing of it (so the golden result below stays the same to the byte).
TEST(Analyzer, BrokenStampsAreCountedOnlyWhenThereAreAny) {
  std::string dir = ::testing::TempDir() + "analyzer_stamps_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::vector<RecordedReport> clean = testing::SwingRecording({});
  const std::int64_t hours = 3 * 3600 * testing::kSwingFrequency;
  struct Case {
    const char* name;
    std::vector<std::size_t> broken;  // reports stamped hours ahead, all before the test ends
    int counted;                      // -1: no member at all
  };
  const Case cases[] = {
      {"clean", {}, -1},
      {"one stamp far ahead", {400}, 1},
      {"two apart", {300, 700}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RecordedReport> reports = clean;
    for (std::size_t at : c.broken) reports[at].timestamp += hours;
    const std::string path = dir + "/" + std::to_string(c.counted) + ".csv";
    ASSERT_EQ(SaveCaptureRecording(path, {{"made-up mouse"}, reports}), "");
    const AnalyzerRun run = Analyze({path});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(json.contains("broken_stamps"), c.counted >= 0);
    if (c.counted >= 0) {
      EXPECT_EQ(json["broken_stamps"].toInt(), c.counted);
    }
  }
  std::filesystem::remove_all(dir);
}

// A 125 Hz recording's result, to the byte: as it was before fast mice were
// combined, with its report timing last.
TEST(Analyzer, SlowMouseResultIsUnchangedToTheByte) {
  const AnalyzerRun run = Analyze({kFixtures + "smooth-sensor.csv"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::ifstream golden(kFixtures + "smooth-sensor.json", std::ios::binary);
  EXPECT_EQ(run.out, std::string(std::istreambuf_iterator<char>(golden), {}));
}

// --model judges the recording's unit by a model's limits; the model file
// is read before the recording, and a fault in it, a model it lacks or a
// --models alone is refused with exit status 2 and said.
TEST(Analyzer, ModelJudgesTheUnitAndNamesItsFaults) {
  const testing::TempFolder folder("mqt-models");
  const std::string dir = folder.path().string() + "/";
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir + name, std::ios::binary) << text;
    return dir + name;
  };
  const std::string good = write("models.txt",
                                 "Kestrel K2: lowest-score=80 report-rate=125 rate-tolerance=5%\n"
                                 "Strict: lowest-score=98 most-lost-reports=0\n");
  const std::string bad = write("bad.txt", "Kestrel K2: lowest-score=80 colour=blue\n");
  const std::string smooth = kFixtures + "smooth-sensor.csv";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string verdict;  // the production member's; "" none
    std::string said;     // the start of standard error
  };
  const Case cases[] = {
      {{"--model", "Kestrel K2", "--models", good, smooth}, 0, "PASS", ""},
      {{"--model=Strict", "--models=" + good, smooth}, 0, "FAIL", ""},
      {{"--models", good, smooth}, 2, "", "mouse-quality-analyze: --models needs --model"},
      {{"--model", "K9", "--models", good, smooth},
       2,
       "",
       "mouse-quality-analyze: " + good + ": no model \"K9\" (it names Kestrel K2, Strict)"},
      {{"--model", "Kestrel K2", "--models", bad, smooth},
       2,
       "",
       "mouse-quality-analyze: " + bad + ":1: unknown limit \"colour\""},
      {{"--model", "Kestrel K2", "--models", dir + "none.txt", smooth},
       2,
       "",
       "mouse-quality-analyze: " + dir + "none.txt: No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    const AnalyzerRun run = Analyze(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(run.err.substr(0, c.said.size()), c.said);
    if (c.verdict.empty()) {
      EXPECT_EQ(run.out, "");
      continue;
    }
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    const QJsonObject production = json["production"].toObject();
    EXPECT_EQ(production["verdict"].toString().toStdString(), c.verdict);
    EXPECT_EQ(production["limits_version"].toString().size(), 16);
    EXPECT_EQ(production["report_rate_hz"].toDouble(), 125.0);
    // Not a production test: the recording says nothing of a judgement.
    EXPECT_TRUE(production["recorded_verdict"].isNull());
    EXPECT_EQ(production["failed_limits"].toArray().isEmpty(), c.verdict == "PASS");
  }
}

}  // namespace
}  // namespace mqt
