#!/usr/bin/env bash
# The evidence of the station as built, on a virtual X display with a fresh
# user profile: three tests on the simulated mouse leave three recordings and
# three lines of the results log; mouse-quality-analyze grades each recording
# as the station showed it; File > Open recording (Ctrl+O) shows the first
# again with its score and its name in the title. A picture of the reopened
# recording is saved.
#   evidence_smoke.sh <program> [picture.png]
set -euo pipefail
[ -n "${MQT_TRACE:-}" ] && { PS4='+ $SECONDS '; set -x; }
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=station_lib.sh
source "$here/station_lib.sh"
picture="${2:-$work/reopened.png}"
analyzer="$(dirname "$program")/mouse-quality-analyze"
data="$XDG_DATA_HOME/mouse-quality-test"

fail() { echo "$*" >&2; exit 1; }
scores_shown() { grep -c '^score: [0-9]' "$work/station.log" || true; }
# Waits until the station has echoed `$1` scores, at most `$2` seconds.
wait_for_scores() {
  local deadline=$((SECONDS + $2))
  while [ "$(scores_shown)" -lt "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

start_station station
wait_for_window "$main_title"
enter_station
record_test
wait_for_scores 1 40 || fail "no score after the first test"
main="$(window_of "$main_title")"
for n in 2 3; do
  sleep 1
  xdotool windowfocus --sync "$main"
  xdotool key F9
  wait_for_scores "$n" 40 || fail "no score after test $n"
done
mapfile -t scores < <(sed -n 's/^score: \([0-9]\)/\1/p' "$work/station.log")
echo "scores shown: ${scores[*]}"

# The log: a header and one line per test, eighteen fields each (the simulated
# mouse's entry holds no comma; production mode's eight are empty here),
# each naming its recording.
log="$data/results.csv"
wait_for_lines "$log" 4 10 || true
[ -f "$log" ] || fail "no results log at $log"
[ "$(wc -l <"$log")" -eq 4 ] || { cat "$log" >&2; fail "the log does not hold a header and 3 lines"; }
head -n 1 "$log" |
  grep -q '^date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording,serial,model,operator,station,limits_version,production_verdict,failed_limits,retest,uuid,started_at$' ||
  fail "the log's header is wrong"
awk -F, 'NR > 1 && NF != 18 { exit 1 }' "$log" || fail "a log line is not 18 fields"
mapfile -t recordings < <(tail -n 3 "$log" | cut -d, -f8)
for k in 0 1 2; do
  file="$data/tests/${recordings[$k]}"
  [ -f "$file" ] || fail "no recording $file"
  logged="$(sed -n "$((k + 2))p" "$log" | cut -d, -f4)"
  graded="$("$analyzer" "$file" | sed -n 's/^  "score_caption": "\(.*\)",$/\1/p')"
  echo "test $((k + 1)): shown ${scores[$k]}, logged $logged, graded again $graded (${recordings[$k]})"
  [ "$graded" = "${scores[$k]}" ] || fail "the analyser grades ${recordings[$k]} otherwise"
  [ "$logged" = "${scores[$k]}" ] || fail "the log holds another score"
done

# Reopened through the open dialog, the path typed into its name field:
# first a recording of another mouse, so the score shown changes, then the
# first test.
reopen() {
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+o
  sleep 1.5
  xdotool type --delay 5 "$1"
  xdotool key Return
}
latest_score() { sed -n 's/^score: \([0-9]\)/\1/p' "$work/station.log" | tail -n 1; }
reopen "$here/../fixtures/analysis/jittery-sensor.csv"
wait_for_scores 4 20 || { import -window root "$picture"; fail "no score after reopening (screen: $picture)"; }
echo "reopened jittery-sensor.csv: score $(latest_score)"
first="$data/tests/${recordings[0]}"
reopen "$first"
wait_for_scores 5 20 || { import -window root "$picture"; fail "no score after reopening (screen: $picture)"; }
echo "reopened ${recordings[0]}: score $(latest_score)"
[ "$(latest_score)" = "${scores[0]}" ] || fail "the reopened test shows another score"
# The title names it until the next test; File > Exit finds the window by it.
main_title="$main_title - Reopened recording: ${recordings[0]}"
[ "$(windows_named "$main_title")" -ge 1 ] || fail "the title does not name the reopened recording"
echo "title: $main_title"
sleep 1
import -window root "$picture"
[ -s "$picture" ] || fail "no picture saved"
echo "picture: $picture"
# Reopening is no test: still three lines.
[ "$(wc -l <"$log")" -eq 4 ] || fail "reopening added to the log"
exit_station
echo "the station ended cleanly"
