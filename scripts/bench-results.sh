#!/usr/bin/env bash
# Results per second into a PostgreSQL 15 server from 50 stations sending at
# once (200 results each): builds the benchmark and runs it against a
# throwaway server in a temporary folder, stopped afterwards.
#   scripts/bench-results.sh [build-dir]   (default build/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DMQT_BUILD_BENCHMARKS=ON >/dev/null
else
  cmake "$build" -DMQT_BUILD_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target bench_results_server -j "${MQT_JOBS:-2}" >/dev/null
"$here/tests/results/postgres_server.sh" run \
  "$build/benchmarks/bench_results_server" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true
