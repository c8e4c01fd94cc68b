// mouse-quality-analyze: re-scores a stored capture recording the way the
// station scores a finished test, and prints the whole result as JSON.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_json.h"
#include "analysis/analysis_run.h"
#include "app/analyze/analyze_options.h"
#include "base/capture_recording.h"
#include "base/printable_text.h"
#include "base/regular_file.h"
#include "evidence/measured_report_rate.h"
#include "evidence/recorded_unit.h"
#include "evidence/saved_test.h"
#include "platform/app_folders.h"
#include "production/model_file.h"
#include "production/unit_json.h"

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitOutputFailed = 1;

// A model file is a line a model; anything this large is none.
constexpr std::size_t kLargestModelFile = std::size_t{1} << 20;

int Fail(const std::string& message) {
  std::cerr << "mouse-quality-analyze: " << message << '\n';
  return kExitBadInput;
}

// The model named on the command line, from its model file; "" with `out`
// set, otherwise why not.
std::string FindModel(const mqt::AnalyzeOptions& options, mqt::ModelLimits& out) {
  const std::string path = options.models_path.value_or(mqt::AppConfigFolder() + "models.txt");
  const mqt::FileRead read = mqt::ReadRegularFile(path, kLargestModelFile);
  if (!read.ok()) return mqt::PrintableText(path) + ": " + read.reason;
  const mqt::ModelFile file = mqt::ParseModelFile(read.bytes, path);
  if (!file.error.empty()) return file.error;
  const mqt::ModelLimits* model = file.Find(*options.model);
  if (model == nullptr) {
    std::string names;
    for (const mqt::ModelLimits& m : file.models) names += (names.empty() ? "" : ", ") + m.name;
    return mqt::PrintableText(path) + ": no model \"" + mqt::PrintableText(*options.model) +
           "\" (it names " + mqt::PrintableText(names) + ")";
  }
  out = *model;
  return {};
}

// The unit of the saved test judged again by `model`: the analysis just run,
// the recording's capture end and lost reports, the rate of its reports.
std::string JudgedAgain(const std::string& path,

                        const mqt::AnalysisResult& result, const mqt::ModelLimits& model,
                        std::string& json) {
  // Read whole: the reopened test keeps no comment block.
  mqt::CaptureRecording recording;
  if (std::string error = mqt::LoadCaptureRecording(path, recording); !error.empty()) return error;
  mqt::RecordedUnit recorded;
  if (std::string error = mqt::ReadRecordedUnit(recording.comments, path, recorded);
      !error.empty()) {
    return error;
  }
  mqt::UnitMeasures measures;
  measures.capture_end = recorded.capture_end.value_or(mqt::CaptureEnd::OwnerEnded);
  measures.verdict = result.verdict;
  if (result.score) measures.score = result.score->score;
  measures.lost_reports = recorded.lost_reports.value_or(0);
  measures.report_rate_hz = mqt::MeasuredReportRate(recording.reports);
  json =
      mqt::UnitJudgementJson(model, measures, mqt::JudgeUnit(measures, model), recorded.production);
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = mqt::ParseAnalyzeOptions(args);
  if (const auto* error = std::get_if<mqt::UsageError>(&parsed)) {
    return Fail(error->message + " (see --help)");
  }
  const mqt::AnalyzeOptions& options = std::get<mqt::AnalyzeOptions>(parsed);
  if (options.help) {
    std::cout << mqt::kAnalyzeUsage;
    return 0;
  }

  // A missing or bad model file is found before the recording is read.
  mqt::ModelLimits model;
  if (options.model) {
    if (const std::string error = FindModel(options, model); !error.empty()) return Fail(error);
  }

  // Placed as the station places a saved test when it reopens it: the
  // recording's settings lines, overridden by the options given. Read as a
  // stream, so memory does not grow with the recording; the messages name
  // the file and line.
  mqt::ReopenedTest test;
  if (const std::string error = mqt::ReopenRecording(
          options.recording_path, mqt::AnalyzeOverrides(options), mqt::AnalyzeDefaults(), test);
      !error.empty()) {
    std::cerr << error << '\n';
    return kExitBadInput;
  }
  const mqt::AnalysisResult result =
      mqt::RunAnalysis(*test.timeline, mqt::RegradeParams(test.settings));
  std::string production;
  if (options.model) {
    if (const std::string error = JudgedAgain(options.recording_path, result, model, production);
        !error.empty()) {
      std::cerr << error << '\n';
      return kExitBadInput;
    }
  }

  std::cout << mqt::AnalysisJson(*test.timeline, test.interval_lines, result, test.combining,
                                 test.broken_stamps, production, &test.timing);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "mouse-quality-analyze: cannot write the result\n";
    return kExitOutputFailed;
  }
  return 0;
}
