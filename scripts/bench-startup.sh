#!/usr/bin/env bash
# Seconds from starting the station to its main window's first paint, on a
# virtual display, MQT_BENCH_STARTS times each (default 5), for:
#   fresh     a new user profile (no results file yet);
#   year      a profile whose results log and results file hold a year of one
#             station's tests (MQT_BENCH_TESTS, default 20000), with the line's
#             server set to an address that never answers.
# Prints each start and the median of each case.
#   scripts/bench-startup.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
starts="${MQT_BENCH_STARTS:-5}"
tests="${MQT_BENCH_TESTS:-20000}"
program="$build_dir/bin/mouse-quality-test"
# shellcheck source=../tests/smoke/station_lib.sh
source "$here/tests/smoke/station_lib.sh"
export MQT_PRINT_SHOWN=1

# One start: the milliseconds until the window was painted.
start_once() {
  local log="$work/start.log" began shown
  : >"$log"
  began="$(date +%s%N)"
  "$program" >"$log" 2>&1 &
  local pid=$!
  for _ in $(seq 300); do
    grep -q '^shown: ' "$log" && break
    sleep 0.02
  done
  shown="$(sed -n 's/^shown: //p' "$log" | head -n 1)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$shown" ] || { echo "the window was not painted within 6 s" >&2; return 1; }
  echo $(((shown - began) / 1000000))
}

run_case() {
  local name="$1" times=()
  for _ in $(seq "$starts"); do times+=("$(start_once)"); done
  local sorted
  sorted="$(printf '%s\n' "${times[@]}" | sort -n)"
  echo "$name: ${times[*]} ms; median $(sed -n "$(((starts + 1) / 2))p" <<<"$sorted") ms"
}

run_case fresh

# A year of tests: the log the station reads at start, and the results file
# holding them (imported, as the station would have stored them).
log="$XDG_DATA_HOME/mouse-quality-test/results.csv"
mkdir -p "$(dirname "$log")" "$XDG_CONFIG_HOME/mouse-quality-test/Software"
python3 - "$log" "$tests" <<'PY'
import sys, uuid, datetime
path, count = sys.argv[1], int(sys.argv[2])
start = datetime.datetime(2026, 1, 2, 8, 0, 0)
with open(path, "w") as f:
    f.write("date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording,serial,"
            "model,operator,station,limits_version,production_verdict,failed_limits,retest,"
            "uuid,started_at\n")
    for k in range(count):
        t = start + datetime.timedelta(minutes=25 * k)
        f.write(f"{t:%Y-%m-%d %H:%M:%S},HID\\VID_F0A1&PID_C077\\1  :  Kestrel,scored,91,A+,34,0,,"
                f"K2-{k:06d},Kestrel K2,ana,line-3,0123456789abcdef,PASS,,no,{uuid.uuid4()},"
                f"{t:%Y-%m-%dT%H:%M:%S}+01:00\n")
PY
"$build_dir/bin/mouse-quality-results" --db "$XDG_DATA_HOME/mouse-quality-test/results.sqlite" \
  import "$log" >/dev/null
# TEST-NET-1: routed nowhere, so a connection waits for its limit.
printf 'ResultsServer=host=192.0.2.1 dbname=mice user=station\n' \
  >"$XDG_CONFIG_HOME/mouse-quality-test/Software/Tessarin.conf"
run_case "year ($tests tests, server not answering)"
