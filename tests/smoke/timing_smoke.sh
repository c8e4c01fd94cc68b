#!/usr/bin/env bash
# The report timing window of the station as built, on a virtual X display:
# evemu recordings of a mouse at 125, 1000 and 8000 reports a second are
# opened with File > Open recording (Ctrl+O) and View > Report timing
# (Ctrl+T) shows each; a picture of the screen is taken of each, and
# scripts/report-timing.py prints its own figures of the same file beside it.
#   timing_smoke.sh <program> <make_timing_recordings> [picture folder]
set -euo pipefail
[ -n "${MQT_TRACE:-}" ] && { PS4='+ $SECONDS '; set -x; }
program="$1"
make_recordings="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=station_lib.sh
source "$here/station_lib.sh"
pictures="${3:-$work}"
mkdir -p "$pictures"

fail() { echo "$*" >&2; exit 1; }

"$make_recordings" "$work" 10 >/dev/null
timing_title="$(text_of 'ReportTimingForm->Caption')"

start_station station
wait_for_window "$main_title"
enter_station
main="$(window_of "$main_title")"
xdotool windowsize --sync "$main" 100% 100%

for rate in 125 1000 8000; do
  file="$work/usb-${rate}hz.events"
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+o
  sleep 1.5
  xdotool type --delay 5 "$file"
  xdotool key Return
  # The title names the reopened recording once it is read and shown.
  for _ in $(seq 100); do
    xwininfo -root -tree | grep -qF "usb-${rate}hz.events" && break
    sleep 0.2
  done
  xwininfo -root -tree | grep -qF "usb-${rate}hz.events" || fail "usb-${rate}hz.events was not shown"
  # A verdict that is no score comes in a message box under the program's
  # title, the splash window's caption; OK closes it.
  sleep 0.5
  if [ "$(windows_named "$splash_title")" -ge 1 ]; then
    xdotool key Return
    sleep 0.3
  fi
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+t
  timing="$(window_of "$timing_title")" || { import -window root "$pictures/failed.png"; fail "no report timing window (screen: $pictures/failed.png)"; }
  xdotool windowmove --sync "$timing" 20 20
  sleep 1
  import -window root "$pictures/timing-${rate}hz.png"
  import -window "$timing" "$pictures/timing-window-${rate}hz.png"
  echo "usb-${rate}hz.events: $pictures/timing-${rate}hz.png"
  python3 "$here/../../scripts/report-timing.py" "$file"
done
# File > Exit; the title names the recording shown.
xdotool windowfocus --sync "$main"
xdotool key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 100); do
  kill -0 "$station_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$station_pid" || fail "the station did not end with status 0"
