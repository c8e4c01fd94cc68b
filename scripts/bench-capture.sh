#!/usr/bin/env bash
# Builds the capture benchmarks (build-bench/, benchmarks on) and prints:
# - the records per second a test capture sustains through the whole pipeline
#   from a replay read as fast as it goes, with the capture's pause after reads
#   and without it;
# - a simulated 8000 Hz mouse in real time for a minute (MQT_BENCH_SECONDS),
#   through a test and through a continuous capture, and through tests with
#   the window's thread held busy 50 ms at a time: reports read per second,
#   lost reports, the driver's peak backlog, resident memory at the start and
#   the end;
# - the station's cost on an 8000 Hz mouse's node against a minimal reader of
#   the same node (MQT_BENCH_COST_SECONDS, default 120; 600 with memory at
#   0, 120 and 600 s is the long run), for each capture in
#   MQT_BENCH_COST_MODES (default "continuous test"): CPU of both and their
#   ratio, the window thread's share of a core, reports per second, lost,
#   peak backlog, resident memory at each checkpoint.
# Fails when the fast mouse lost a report.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$here/build-bench"
jobs="${MQT_JOBS:-$(nproc)}"
seconds="${MQT_BENCH_SECONDS:-60}"

"$here/scripts/install-deps.sh"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMQT_BUILD_BENCHMARKS=ON -DMQT_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" -j "$jobs" --target bench_capture_pipeline bench_fast_mouse \
  bench_capture_cost

json="$build_dir/bench_capture_pipeline.json"
"$build_dir/benchmarks/bench_capture_pipeline" --benchmark_out="$json" \
  --benchmark_out_format=json "$@"

rate() {
  sed -n "/\"name\": \"BM_CapturePipeline\/pause_us:$1\/iterations:3\/manual_time\"/,/}/p" "$json" |
    sed -n 's/.*"records_per_second": \([0-9.e+]*\).*/\1/p' | head -n 1
}
echo
printf 'capture pipeline, pause after reads:  %8.0f records/s\n' "$(rate 1000)"
printf 'capture pipeline, pause removed:      %8.0f records/s\n' "$(rate 0)"

status=0
for capture in test continuous; do
  echo
  "$build_dir/benchmarks/bench_fast_mouse" "$capture" "$seconds" 8000 || status=1
done
# The window's thread held busy 50 ms at a time: a test's capture places on
# its own thread and loses nothing.
echo
"$build_dir/benchmarks/bench_fast_mouse" test "$seconds" 8000 50 || status=1
cost_seconds="${MQT_BENCH_COST_SECONDS:-120}"
checkpoints=()
for at in 120 600; do [ "$at" -le "$cost_seconds" ] && checkpoints+=("$at"); done
for mode in ${MQT_BENCH_COST_MODES:-continuous test}; do
  echo
  "$build_dir/benchmarks/bench_capture_cost" "$mode" "$cost_seconds" 8000 "${checkpoints[@]}" ||
    status=1
done
exit "$status"
