#!/usr/bin/env bash
# Peak memory and seconds of `mouse-quality-results export` and `yield` on a
# results file of 100,000 and of 1,000,000 made-up tests: the rows are read
# and written one at a time, so the peak stays the same as the file grows.
#   scripts/bench-results-memory.sh [build-dir]   (default build/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DMQT_BUILD_BENCHMARKS=ON >/dev/null
else
  cmake "$build" -DMQT_BUILD_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target make_many_results mouse-quality-results -j "${MQT_JOBS:-2}" \
  >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=$(find "$build" -name mouse-quality-results -type f -perm -u+x | head -n 1)
printf '%-10s %-22s %12s %9s\n' rows command peak_kB seconds
for rows in 100000 1000000; do
  db="$work/results-$rows.sqlite"
  "$build/benchmarks/make_many_results" "$db" "$rows"
  for command in "export" "export --json" "yield --by day" "yield --by model" "scores"; do
    # shellcheck disable=SC2086
    /usr/bin/time -f "%M %e" -o "$work/time" "$cli" --db "$db" $command >/dev/null
    read -r peak seconds <"$work/time"
    printf '%-10s %-22s %12s %9s\n' "$rows" "$command" "$peak" "$seconds"
  done
done
