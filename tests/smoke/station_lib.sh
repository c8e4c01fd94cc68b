# Shared by the station scripts: a virtual X display with a fresh user profile,
# the station's windows found by their English captions, and the operator's
# steps. Source it with `program` set; needs Xvfb, xdotool, xwininfo and
# ImageMagick (scripts/install-deps.sh installs them).

work="$(mktemp -d)"
# The station edits its filter INF beside itself when it installs the filter,
# so it runs from a copy of its folder: the tree it came from stays as built
# for the tests that read it. The launcher in bin/ is a link to the program.
station_dir="$(dirname "$(readlink -f "$program")")"
cp -a "$station_dir" "$work/station"
program="$work/station/$(basename "$(readlink -f "$program")")"
lng="$work/station/Lng/English.lng"
pids=()
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ "$status" -ne 0 ]; then
    for log in "$work"/*.log; do
      [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 40 "$log"; } >&2
    done
  fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# The station echoes each score it shows as "score: N" (src/app/score_echo.h).
export MQT_PRINT_SCORE=1

# The screen size may be chosen with MQT_SCREEN (WIDTHxHEIGHT).
MQT_SCREEN="${MQT_SCREEN:-1280x1024}"
# The display is used only once it answers: on a busy machine a server that
# named its display has been seen to refuse the station's first connection.
# Its output goes to xvfb.log, shown when a script fails.
display_ready=""
for _ in 1 2 3; do
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${MQT_SCREEN}x24" -nolisten tcp 3>"$work/display" \
    2>>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ -s "$work/display" ] && DISPLAY=":$(cat "$work/display")" xwininfo -root >/dev/null 2>&1; then
    display_ready=1
    break
  fi
  kill "${pids[-1]}" 2>/dev/null || true
done
[ -n "$display_ready" ] || { echo "no virtual display answered" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
# The display the pictures are taken of.
screen_display="$DISPLAY"

# MQT_WAYLAND=1: a Wayland desktop instead. Weston runs in a window filling
# the virtual display, and the station runs on Weston's Xwayland, as on a
# Wayland session; the steps below go to Xwayland. (Weston's headless
# backend has no seat, and Xwayland without one ends at the first injected
# event.)
if [ -n "${MQT_WAYLAND:-}" ]; then
  weston --backend=x11-backend.so --use-pixman --xwayland --socket=wayland-mqt \
    --width="${MQT_SCREEN%x*}" --height="${MQT_SCREEN#*x}" --idle-time=0 --no-config \
    >"$work/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q 'xserver listening on display' "$work/weston.log" && break
    sleep 0.1
  done
  xwayland="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")"
  [ -n "$xwayland" ] || { echo "Weston did not start Xwayland" >&2; exit 1; }
  export DISPLAY="$xwayland" WAYLAND_DISPLAY=wayland-mqt
fi

text_of() { sed -n "s/^$1[[:space:]]*=[[:space:]]*//p" "$lng" | head -n 1 | tr -d '\r'; }
main_title="$(text_of 'MainForm->Caption')"
splash_title="$(text_of 'FirstForm->Caption')"

windows_named() { xwininfo -root -tree 2>/dev/null | grep -cF "\"$1\": (" || true; }
wait_for_window() {
  for _ in $(seq 200); do
    [ "$(windows_named "$1")" -ge 1 ] && return 0
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}
window_of() {
  wait_for_window "$1" || return 1
  xdotool search --name "^$1\$" 2>/dev/null | head -n 1
}

# Starts a copy of the station; its output goes to $work/<name>.log.
start_station() {
  "$program" >"$work/$1.log" 2>&1 &
  station_pid=$!
  pids+=("$station_pid")
}

# Sets X, Y, WIDTH and HEIGHT of window $1: its corner on the screen, which
# a window manager's frame around it does not shift.
window_geometry() {
  eval "$(xwininfo -id "$1" | sed -n \
    -e 's/^ *Absolute upper-left X: *\(-\{0,1\}[0-9]*\)$/X=\1/p' \
    -e 's/^ *Absolute upper-left Y: *\(-\{0,1\}[0-9]*\)$/Y=\1/p' \
    -e 's/^ *Width: *\([0-9]*\)$/WIDTH=\1/p' -e 's/^ *Height: *\([0-9]*\)$/HEIGHT=\1/p')"
}

# Through the splash window: the Enter picture lies at (203, 288) in it.
enter_station() {
  local splash
  splash="$(window_of "$splash_title")"
  sleep 1
  window_geometry "$splash"
  xdotool mousemove $((X + 203 + 40)) $((Y + 288 + 15)) click 1
  # The driver warning comes with the start-up timers; OK closes it. Record is
  # enabled once the capture driver check has run.
  sleep 2
  xdotool key Return
  sleep 1
}

# F9 on the main window; with no window manager to maximise it, the window is
# sized to the screen first. A fresh profile lists the mice with the text
# empty: the first one, the simulated mouse, is chosen, its filter offered
# (Yes) and installed ("Install ok", OK); the test starts after the list was
# read again.
record_test() {
  local main
  main="$(window_of "$main_title")"
  xdotool windowsize --sync "$main" 100% 100%
  xdotool windowfocus --sync "$main"
  window_geometry "$main"
  xdotool mousemove $((X + WIDTH - 200)) $((Y + 32)) click 1
  sleep 0.3
  xdotool key Down
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key F9
  sleep 1
  xdotool key Return
  sleep 1
  xdotool key Return
}

# Waits for the score line of the log `$1`, at most `$2` seconds; prints the
# score. Fails when none was shown in time.
wait_for_score() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if grep -q '^score: ' "$work/$1.log"; then
      sed -n 's/^score: //p' "$work/$1.log" | tail -n 1
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Waits until the file `$1` holds `$2` lines, at most `$3` seconds: a test's
# evidence is written just after its score shows.
wait_for_lines() {
  local deadline=$((SECONDS + $3))
  while [ "$(wc -l <"$1" 2>/dev/null || echo 0)" -lt "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# File > Exit through the keyboard, as the operator would; waits for the
# station to end and fails unless it ended by itself with status 0.
exit_station() {
  local main i status
  main="$(window_of "$main_title")"
  xdotool windowfocus --sync "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key x
  for i in $(seq 100); do
    kill -0 "$station_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$station_pid" 2>/dev/null; then
    echo "the station did not end after File > Exit" >&2
    return 1
  fi
  status=0
  wait "$station_pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the station ended with status $status" >&2
    return 1
  fi
}
