// A scan's check against the model's serial pattern, for patterns that take a
// backtracking engine exponential time, on serials up to a label's longest:
// the station's engine, and the standard library's for comparison on the
// lengths it can still do.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "production/serial_pattern.h"

namespace {

const char* const kPatterns[] = {"([A-Z0-9]+)+X", "(A|AA)+B", "(A*)*B", "K2-[0-9]{6}"};

// A serial the pattern nearly takes: all but the end.
std::string NearMiss(std::int64_t length) {
  return std::string(static_cast<std::size_t>(length), 'A');
}

void BM_SerialPattern(benchmark::State& state) {
  const std::string pattern = kPatterns[state.range(0)];
  const std::string serial = NearMiss(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(mqt::SerialMatches(serial, pattern));
  state.SetLabel(pattern);
}
BENCHMARK(BM_SerialPattern)->ArgsProduct({{0, 1, 2, 3}, {8, 16, 28, 64}});

void BM_BacktrackingEngine(benchmark::State& state) {
  const std::regex pattern(kPatterns[state.range(0)]);
  const std::string serial = NearMiss(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(std::regex_match(serial, pattern));
  state.SetLabel(kPatterns[state.range(0)]);
}
BENCHMARK(BM_BacktrackingEngine)
    ->ArgsProduct({{0}, {8, 12, 16, 20}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
