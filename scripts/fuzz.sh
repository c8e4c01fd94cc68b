#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in
# build-fuzz/ and runs each for a bounded time, starting from the corpus kept
# in fuzz/corpus/<target>/ (read only; what the run adds stays in
# build-fuzz/corpus/<target>/). Prints runs, executions per second and
# findings per target; exits 1 when a target found an input that breaks it,
# which is kept in build-fuzz/findings/<target>/ and named.
#   scripts/fuzz.sh [seconds per target] [target...]   (defaults: 60, every target)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(recording inf model_file results_log day_count recorded_unit
  settings_file language_file device_list)
build_dir="$here/build-fuzz"

"$here/scripts/build.sh" "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DMQT_FUZZ=ON \
  -DMQT_CORE_ONLY=ON -DMQT_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Inputs larger than this add time, not paths: a recording that fills the
# timeline is about 20 kB.
declare -A max_len=([recording]=65536 [inf]=16384 [model_file]=8192 [results_log]=16384
  [day_count]=16384 [recorded_unit]=4096 [settings_file]=1024 [language_file]=32768
  [device_list]=8192)
status=0
for target in "${targets[@]}"; do
  program="$build_dir/fuzz/${target}_fuzzer"
  [ -x "$program" ] || { echo "no fuzz target \"$target\"" >&2; exit 2; }
  corpus="$build_dir/corpus/$target"
  findings="$build_dir/findings/$target"
  log="$build_dir/$target.log"
  mkdir -p "$corpus" "$findings"
  set +e
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$target]:-65536}" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$here/fuzz/corpus/$target" >"$log" 2>&1
  result=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  peak="$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)"
  found="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log")"
  if [ "$result" -ne 0 ] || [ -n "$found" ]; then
    status=1
    echo "$target: FOUND after ${runs:-?} runs (${rate:-?} execs/s): ${found:-see $log}"
    grep -m 5 -E '^(broken:|==[0-9]+==ERROR|SUMMARY)' "$log" || tail -n 20 "$log"
  else
    echo "$target: ${runs:-0} runs in ${seconds} s, ${rate:-0} execs/s, peak ${peak:-?} MB," \
      "corpus $(find "$corpus" -type f | wc -l) inputs, no findings"
  fi
done
exit "$status"
