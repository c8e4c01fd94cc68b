#!/usr/bin/env bash
# One station per profile, whatever the session's runtime folder says: a
# first copy started without XDG_RUNTIME_DIR keeps out second copies started
# with it set, with another login session's folder and with a folder that
# does not exist. Each is refused with the "Verify" box, opens no main window
# and ends with -1 once the box is answered; the first copy runs on.
#   single_copy_smoke.sh <program>
set -euo pipefail
[ -n "${MQT_TRACE:-}" ] && { PS4='+ $SECONDS '; set -x; }
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=station_lib.sh
source "$here/station_lib.sh"

other_session="$work/run-other"
mkdir -p "$other_session" && chmod 700 "$other_session"

(unset XDG_RUNTIME_DIR && exec "$program") >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for_window "$main_title"
wait_for_window "$splash_title"

for runtime in "$XDG_RUNTIME_DIR" "$other_session" "$work/missing/run"; do
  XDG_RUNTIME_DIR="$runtime" "$program" >"$work/second.log" 2>&1 &
  second=$!
  pids+=("$second")
  wait_for_window "Verify"
  if [ "$(windows_named "$main_title")" -ne 1 ]; then
    echo "a second copy with XDG_RUNTIME_DIR=$runtime opened a main window" >&2
    exit 1
  fi
  box="$(window_of Verify)"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 100); do
    kill -0 "$second" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$second" 2>/dev/null; then
    echo "a second copy with XDG_RUNTIME_DIR=$runtime did not end once its box was answered" >&2
    exit 1
  fi
  status=0
  wait "$second" || status=$?
  if [ "$status" -ne 255 ]; then
    echo "a second copy with XDG_RUNTIME_DIR=$runtime ended with $status, not -1" >&2
    exit 1
  fi
  for _ in $(seq 50); do
    [ "$(windows_named Verify)" -eq 0 ] && break
    sleep 0.1
  done
  echo "second copy with XDG_RUNTIME_DIR=$runtime refused with \"Verify\""
done
kill -0 "$first" || { echo "the first copy ended" >&2; exit 1; }
echo "the first copy runs on"
