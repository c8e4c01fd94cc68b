// A recording as the analyser and the station's Open recording read it (the
// station's own, evemu or libinput record, told by its content): its settings
// lines, its reports placed on a timeline, the analysis and the JSON. Whatever the bytes, the
// result is a message that names the file and shows no raw control bytes, or a timeline within its
// bounds and a result that prints.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "analysis/analysis_json.h"
#include "analysis/analysis_run.h"
#include "capture/sample_timeline.h"
#include "evidence/saved_test.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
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
