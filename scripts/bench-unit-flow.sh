#!/usr/bin/env bash
# Builds the unit-flow benchmark (build-bench/, benchmarks on) and prints the
# inputs and seconds per unit on a line, before production mode (choose the
# mouse, F9, the filter question, the message boxes; the test runs until the
# timeline is full) and after it (one scan; the test ends once its graded
# stretch is captured), for the simulated mouse and for a real mouse's node
# fed a recorded mouse's report times, on screens 1024, 1280 and 1920 wide.
# Every test runs in real time: about three minutes for 2 units a case
# (MQT_BENCH_UNITS).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$here/build-bench"
jobs="${MQT_JOBS:-$(nproc)}"
units="${MQT_BENCH_UNITS:-2}"

"$here/scripts/install-deps.sh"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMQT_BUILD_BENCHMARKS=ON -DMQT_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" -j "$jobs" --target bench_unit_flow
"$build_dir/benchmarks/bench_unit_flow" "$units"
