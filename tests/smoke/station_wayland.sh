#!/usr/bin/env bash
# The station on a Wayland desktop: Weston with its Xwayland, the station on
# Xwayland as on a Wayland session. The operator enters, runs a test with F9
# on the simulated mouse and gets a score; the report-rate monitor says where
# its rate comes from; File > Exit ends the station cleanly. Skips (77) where
# Weston or Xwayland is not installed.
#   station_wayland.sh <program> [picture.png]
set -euo pipefail
[ -n "${MQT_TRACE:-}" ] && { PS4='+ $SECONDS '; set -x; }
program="$1"
if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "Weston or Xwayland is not installed: skipped"
  exit 77
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export MQT_WAYLAND=1
# shellcheck source=station_lib.sh
source "$here/station_lib.sh"
picture="${2:-$work/wayland.png}"

# Record through the toolbar: under Weston an injected key goes where the
# compositor's keyboard focus is, which injected clicks do not move. A fresh
# profile lists the simulated mouse first; its filter is offered (Yes) and
# installed ("Install ok", OK).
record_by_button() {
  local main
  main="$(window_of "$main_title")"
  window_geometry "$main"
  xdotool mousemove $((X + 40)) $((Y + 30)) click 1
  sleep 1
  xdotool key Return
  sleep 1
  xdotool key Return
}

start_station station
wait_for_window "$main_title"
enter_station
record_by_button
score_shown=1
score="$(wait_for_score station 40)" || score_shown=0
sleep 1
DISPLAY="$screen_display" import -window root "$picture"
source_line="$(grep -m 1 '^report-rate monitor: ' "$work/station.log" || true)"
exit_station
echo "the station ended cleanly after File > Exit"
[ -n "$source_line" ] || { echo "the report-rate monitor said nothing of its source" >&2; exit 1; }
echo "$source_line"
if [ "$score_shown" -eq 0 ]; then
  echo "no score was shown after the test" >&2
  exit 1
fi
echo "score shown: $score"
