// mouse-quality-analyze: re-scores a stored capture recording the way the
// station scores a finished test, and prints the whole result as JSON.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_json.h"
#include "analysis/analysis_run.h"
#include "app/analyze/analyze_options.h"
#include "evidence/saved_test.h"

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitOutputFailed = 1;

int Fail(const std::string& message) {
  std::cerr << "mouse-quality-analyze: " << message << '\n';
  return kExitBadInput;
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

  std::cout << mqt::AnalysisJson(*test.timeline, test.interval_lines, result, test.combining,
                                 test.broken_stamps);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "mouse-quality-analyze: cannot write the result\n";
    return kExitOutputFailed;
  }
  return 0;
}
