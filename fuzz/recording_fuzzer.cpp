// A recording as the analyser and the station's Open recording read it (the
// station's own, evemu or libinput record, told by its content): its settings
// lines, its reports placed on a timeline, the analysis and the JSON. Whatever the bytes, the
// result is a message that names the file and shows no raw control bytes, or a timeline within its
// bounds and a result that prints. A libinput record file read as a stream
// gives what the YAML reader gives: the same reports, or a refusal (broken
// YAML in a part the stream passes over aside).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_json.h"
#include "analysis/analysis_run.h"
#include "base/libinput_record.h"
#include "base/recording_file.h"
#include "capture/sample_timeline.h"
#include "evidence/saved_test.h"
#include "fuzz_check.h"

namespace {

struct Whole {
  std::vector<mqt::RecordedReport> reports;
  std::string error;
  bool streamed = false;
};

Whole ReadLibinput(const std::string& text) {
  std::istringstream in(text);
  mqt::LibinputRecordReader reader(in, "fuzz.yml");
  Whole read;
  read.streamed = reader.ReadHeader() && reader.streamed();
  mqt::RecordedReport report;
  while (reader.Next(report)) read.reports.push_back(report);
  read.error = reader.error();
  return read;
}

// The stream against the YAML reader, which a document marker hands the file to.
void CheckLibinputStream(const std::string& text) {
  if (mqt::RecordingFormatOf(text) != mqt::RecordingFormat::kLibinputRecord) return;
  const Whole streamed = ReadLibinput(text);
  // Left to the YAML reader from its start, it is no stream to check.
  if (!streamed.streamed) return;
  const Whole reference = ReadLibinput("---\n" + text);
  // The stream reads past what it does not use, so only broken YAML there
  // may pass it; every other refusal is the YAML reader's own.
  if (!reference.error.empty() && streamed.error.empty()) {
    mqt::fuzz::Require(reference.error.find("the YAML does not parse") != std::string::npos,
                       "the stream refuses what the YAML reader refuses", reference.error);
  }
  if (reference.error.empty()) {
    mqt::fuzz::Require(streamed.error.empty(), "the stream takes what the YAML reader takes",
                       streamed.error);
    mqt::fuzz::Require(streamed.reports == reference.reports,
                       "the stream gives the YAML reader's reports");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  CheckLibinputStream(std::string(reinterpret_cast<const char*>(data), size));
  auto in =
      std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size));
  mqt::ReopenedTest test;
  const std::string error =
      mqt::ReopenRecording(std::move(in), "fuzz.csv", {}, mqt::TestSettings{}, test);
  if (!error.empty()) {
    Require(error.starts_with("fuzz.csv:"), "a message names the file", error);
    Require(mqt::fuzz::ShowsNoControlBytes(error, false), "a message is one printable line", error);
    return 0;
  }
  Require(test.timeline != nullptr, "a placed recording has a timeline");
  const mqt::SampleTimeline& timeline = *test.timeline;
  Require(timeline.sample_count >= 0 && timeline.sample_count <= mqt::SampleTimeline::kEntries,
          "the sample count lies within the timeline");
  const mqt::AnalysisResult result = mqt::RunAnalysis(timeline, mqt::RegradeParams(test.settings));
  const std::string json = mqt::AnalysisJson(timeline, test.interval_lines, result, test.combining);
  Require(json.starts_with("{") && json.ends_with("}\n"), "the JSON is one object", json);
  Require(mqt::fuzz::ShowsNoControlBytes(json, true), "the JSON escapes control bytes", json);
  return 0;
}
