// Keeping a test's evidence runs on the user-interface thread as the test
// ends: formatting its recording, writing and syncing it, and adding the log
// line. A test of an 8000 Hz mouse reads about 62 000 reports; a million is
// what an operator who creeps the mouse for two minutes before moving it
// leaves at most.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "evidence/evidence_keeper.h"
#include "platform/host_evidence_store.h"

namespace {

std::vector<mqt::RecordedReport> Reports(std::int64_t count) {
  std::vector<mqt::RecordedReport> reports;
  reports.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    reports.push_back({1'000'000, 5'000'000'000 + i * 125, static_cast<std::int32_t>(i % 97) - 48,
                       static_cast<std::int32_t>(i % 7) - 3});
  }
  return reports;
}

void BM_KeepTestEvidence(benchmark::State& state) {
  const std::vector<mqt::RecordedReport> reports = Reports(state.range(0));
  std::string dir = (std::filesystem::temp_directory_path() / "evidence_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  mqt::HostEvidenceStore store(dir);
  mqt::EvidenceKeeper keeper(store);
  mqt::TestSettings settings;
  settings.mouse_entry = "HID\\VID_1A2B&PID_0001\\BENCH  :  Made-up mouse";
  mqt::TestOutcome outcome;
  outcome.verdict = mqt::Verdict::Scored;
  outcome.score = 90;
  for (auto _ : state) {
    const mqt::EvidenceKeeper::Kept kept = keeper.Keep(settings, outcome, reports, true);
    if (kept.recording_name.empty()) state.SkipWithError("not saved");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeepTestEvidence)->Arg(62'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
