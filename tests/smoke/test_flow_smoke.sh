#!/usr/bin/env bash
# The test flow of the station as built, on a virtual X display with a fresh
# user profile, where a test never waits for ever and nothing is lost:
#  - F9 on the simulated mouse without the capture filter, answered No,
#    starts no test: no banner, Record enabled again, no evidence;
#  - F9 again, Yes: the filter is installed and the test scores;
#  - a recording put into the recordings folder while the station runs is
#    listed without a restart; chosen, it runs out before the timeline is
#    full and its test ends by itself, scored as mouse-quality-analyze
#    scores that file;
#  - File > Exit in the middle of a test ends the station, and the stopped
#    test's recording and results-log line are there.
#   test_flow_smoke.sh <program>
set -euo pipefail
[ -n "${MQT_TRACE:-}" ] && { PS4='+ $SECONDS '; set -x; }
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=station_lib.sh
source "$here/station_lib.sh"
analyzer="$(dirname "$program")/mouse-quality-analyze"
data="$XDG_DATA_HOME/mouse-quality-test"
# Only the simulated mouse and the recordings: the machine's own mice stay out.
export MQT_REAL_MICE=0

fail() {
  import -window root "$work/failed.png" 2>/dev/null || true
  echo "$*" >&2
  exit 1
}
scores_shown() { grep -c '^score: [0-9]' "$work/station.log" || true; }
wait_for_scores() {
  local deadline=$((SECONDS + $2))
  while [ "$(scores_shown)" -lt "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
tests_kept() { find "$data/tests" -name '*.csv' 2>/dev/null | wc -l; }

start_station station
wait_for_window "$main_title"
enter_station
main="$(window_of "$main_title")"
xdotool windowsize --sync "$main" 100% 100%
window_geometry "$main"

# The simulated mouse, first in the list; F9; No to the filter question.
xdotool windowfocus --sync "$main"
xdotool mousemove $((X + WIDTH - 200)) $((Y + 32)) click 1
sleep 0.3
xdotool key Down
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key F9
sleep 1
xdotool key Escape
sleep 2
[ "$(tests_kept)" -eq 0 ] || fail "No to the filter still started a test"
[ "$(scores_shown)" -eq 0 ] || fail "No to the filter still scored a test"
echo "No to the filter: no test"

# F9 again, Yes: installed, and the test scores.
xdotool windowfocus --sync "$main"
xdotool key F9
sleep 1
xdotool key Return
sleep 1
xdotool key Return
wait_for_scores 1 40 || fail "no score after Yes to the filter"
echo "Yes to the filter: scored $(sed -n 's/^score: //p' "$work/station.log" | tail -n 1)"

# A short recording arrives in the recordings folder: the listing tool runs
# again and the list takes it.
fixture="$here/../fixtures/analysis/smooth-sensor.csv"
# 968 reports: past the end of the scored range, short of the timeline's end.
head -n 972 "$fixture" >"$work/short.csv"
mv "$work/short.csv" "$data/recordings/short.csv"
for _ in $(seq 50); do
  grep -q 'REC_short' "$data/drive_c/DevList.txt" 2>/dev/null && break
  sleep 0.2
done
grep -q 'REC_short' "$data/drive_c/DevList.txt" || fail "the new recording was not listed"
sleep 2
echo "the recording put in is listed"

# Chosen (the last entry: Down in the device list's field), F9, Yes: it runs
# out before the timeline is full, and its test ends by itself.
choose() {
  xdotool windowfocus --sync "$main"
  xdotool mousemove $((X + 600)) $((Y + 32)) click 1
  sleep 0.3
  xdotool key --repeat 5 "$1"
  sleep 0.3
}
choose Down
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key F9
sleep 1
xdotool key Return
sleep 1
xdotool key Return
wait_for_scores 2 40 || fail "the test of a recording that ran out did not end"
wait_for_lines "$data/results.csv" 3 10 || fail "the test of a recording that ran out left no log line"
shown="$(sed -n 's/^score: //p' "$work/station.log" | tail -n 1)"
last="$(tail -n 1 "$data/results.csv" | cut -d, -f8)"
graded="$("$analyzer" "$data/tests/$last" | sed -n 's/^  "score_caption": "\(.*\)",$/\1/p')"
grep -q '^# capture-end: stopped' "$data/tests/$last" || fail "the test did not end as stopped"
[ "$graded" = "$shown" ] || fail "shown $shown, the analyser grades $graded"
echo "a recording that ran out ended its test: scored $shown, as the analyser grades it"

# The simulated mouse again; File > Exit while its test runs.
choose Up
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key F9
sleep 2
exit_station
[ "$(tests_kept)" -eq 3 ] || fail "the test stopped by the exit left no recording"
[ "$(wc -l <"$data/results.csv")" -eq 4 ] || fail "the test stopped by the exit left no log line"
last="$(tail -n 1 "$data/results.csv" | cut -d, -f8)"
grep -q '^# capture-end: stopped' "$data/tests/$last" || fail "the last test is not a stopped one"
echo "File > Exit during a test: its recording and log line are kept"
