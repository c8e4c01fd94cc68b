#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "base/recording_reader.h"
#include "base/regular_file.h"
#include "capture/report_combiner.h"
#include "capture/report_timing.h"
#include "capture/sample_timeline.h"
#include "evidence/evidence_format.h"
#include "evidence/recorded_settings.h"

namespace mqt {

// A saved test read back and placed on a timeline of its own, as the test
// placed it.
struct ReopenedTest {
  TestSettings settings;  // from its comment lines, the missing ones from the fallback
  std::unique_ptr<SampleTimeline> timeline;
  std::vector<std::string> interval_lines;  // what placement wrote to AlgmAMemo
  ReportCombining combining;                // whether a fast mouse's reports were combined
  std::int64_t broken_stamps = 0;           // reports left out for a broken stamp
  std::vector<std::string> comments;        // its comment block, each line without its '#'
  // The timing of every report the recording holds; its lost reports as the
  // station's recording says, or the frames an input tool's file says were
  // dropped.
  ReportTiming timing;
  // The device the file describes, or the one its mouse-entry line names.
  RecordedDevice device;
  // The file as it was when it was read.
  std::optional<FileStamp> stamp;
};

// Opens the capture recording at `path`, reads its settings lines and places
// its reports with them: a setting in `overrides` wins over its line, and
// `fallback` gives what neither holds. The whole file is read, so a fault
// anywhere in it is found before anything is shown: "" with `out` set,
// otherwise the message ("<file>:<line>: <what is wrong>", or why the file
// cannot be read), and `out` untouched. Memory stays that of one line
// however long the recording is.
std::string ReopenRecording(const std::string& path, const RecordedSettings& overrides,
                            const TestSettings& fallback, ReopenedTest& out);
// The same for a recording already open as `in` (read from its start),
// named `name` in the messages.
std::string ReopenRecording(std::unique_ptr<std::istream> in, const std::string& name,
                            const RecordedSettings& overrides, const TestSettings& fallback,
                            ReopenedTest& out);

// The analysis parameters a saved test was graded with. The Continue box
// plays no part: grading a recording never starts a test.
AnalysisParams RegradeParams(const TestSettings& settings);

}  // namespace mqt
