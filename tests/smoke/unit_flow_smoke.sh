#!/usr/bin/env bash
# Production mode's unit flow on the station as built, as a line works it:
# the station runs in umockdev's test bed with one made-up mouse of the model
# under test (tests/smoke/mouse_bed.cpp), whose node is fed a hand's swing on
# demand, and a barcode scanner types each serial and Enter into whatever has
# the focus. Checked in the results log (serial, verdict, cause, retest):
#  - a unit tested and passed; a second Enter (a scanner's second
#    terminator) starts no retest;
#  - a scan during a unit's test is refused and that test goes on; a wrong
#    label is refused;
#  - a unit nobody moves ends by itself as ABORTED, "no movement";
#  - F10 ends a unit's test as ABORTED;
#  - after View > Results is closed, the next scan is exactly its serial;
#  - a mouse pulled out mid-test is an ERROR; plugged in again, it tests;
#  - a unit tested before is a retest.
# Pictures of the verdict area go to OUTPUT: the whole line in English, the
# refusals in German too.
#   unit_flow_smoke.sh <program> <mouse_bed> [output folder]
set -euo pipefail
[ -n "${MQT_TRACE:-}" ] && { PS4='+ $SECONDS '; set -x; }
program="$1"
bed_program="$2"
output="${3:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The whole line in `$1`; with `$2` "refusals" only the first unit and the
# refused scans, for their pictures.
run_line() {
  local language="$1" part="${2:-all}"
  (
    # shellcheck source=station_lib.sh
    source "$here/station_lib.sh"
    data="$XDG_DATA_HOME/mouse-quality-test"
    log="$data/results.csv"
    config="$XDG_CONFIG_HOME/mouse-quality-test"
    mkdir -p "$config/Software"
    printf 'Production=1\nStation=line-3\nLanguage=%s\n' "$language" >"$config/Software/Tessarin.conf"
    printf '%s\n' \
      "Kestrel K2: lowest-score=40 usb-id=VID_F0A1&PID_C077 serial-pattern=K2-[0-9]{6} start-within=3s" \
      >"$config/models.txt"
    lng="$work/station/Lng/$language.lng"
    main_title="$(text_of 'MainForm->Caption')"
    splash_title="$(text_of 'FirstForm->Caption')"

    fail() {
      import -window root "$work/failed.png" 2>/dev/null || true
      [ -n "$output" ] && cp "$work/failed.png" "$output/$language-failed.png" 2>/dev/null
      echo "$language: $*" >&2
      [ -f "$log" ] && cat "$log" >&2
      exit 1
    }
    picture() { [ -n "$output" ] && import -window root "$output/$language-$1.png"; }
    # The scanner: the serial and Enter, typed into whatever has the focus.
    scan() {
      xdotool type --delay 8 "$1"
      xdotool key Return
    }
    tell_bed() { echo "$1" >&"${BED[1]}"; }
    # The unit tested goes, the next is plugged in.
    next_unit() {
      tell_bed "unplug"
      bed_done
      tell_bed "plug"
      bed_done
      # The station lists its mice anew (1.5 s after a change) and chooses
      # the one just plugged in; the operator scans meanwhile or after.
      sleep 3
    }
    bed_done() {
      local answer
      read -r -t 60 answer <&"${BED[0]}" || fail "the bed did not answer"
    }
    units() { [ -f "$log" ] && echo $(($(wc -l <"$log") - 1)) || echo 0; }
    # Waits for the log to hold `$1` units; fails after `$2` seconds.
    wait_for_units() {
      wait_for_lines "$log" $(($1 + 1)) "$2" || fail "$1 units expected in the log, $(units) there"
    }
    # serial, production verdict, failed limits, retest of the log's line $1.
    unit() {
      python3 -c 'import csv,sys; r=list(csv.reader(open(sys.argv[1])))[int(sys.argv[2])]
print("|".join([r[8], r[13], r[14], r[15]]))' "$log" "$1"
    }
    expect_unit() {
      local got
      got="$(unit "$1")"
      case "$got" in
        $2) ;;
        *) fail "unit $1: expected $2, got $got" ;;
      esac
      echo "$language: unit $1: $got"
    }

    # The bed's node hands all its readers one stream: the report-rate
    # monitor reads the desktop's motion instead, as the test's capture
    # would otherwise lose reports to it.
    export MQT_RATE_SOURCE=desktop
    # The bed preloads umockdev's library ahead of a sanitizer's runtime.
    coproc BED {
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        umockdev-wrapper "$bed_program" --log "$work/station.log" -- "$program"
    }
    station_pid=$BED_PID
    pids+=("$BED_PID")
    wait_for_window "$main_title"
    enter_station
    main="$(window_of "$main_title")"
    xdotool windowsize --sync "$main" 100% 100%
    # The operator question comes after the driver warning, never over it.
    sleep 2
    xdotool type --delay 8 "Ana Ferreira"
    xdotool key Return
    sleep 1
    xdotool windowfocus --sync "$main"
    sleep 0.5
    picture ready

    # 1. A unit tested and passed; the scanner's second Enter starts nothing.
    scan K2-000001
    tell_bed "move 10"
    wait_for_units 1 30
    bed_done
    expect_unit 1 "K2-000001|PASS||no"
    picture pass
    next_unit
    xdotool key Return
    xdotool key Return
    sleep 4
    [ "$(units)" -eq 1 ] || fail "a second Enter tested the unit again"

    # 2. A scan during a test is refused aloud; the test goes on and keeps
    #    its own serial.
    scan K2-000002
    tell_bed "move 10"
    sleep 2
    scan K2-000003
    sleep 0.5
    picture scan-during-test
    wait_for_units 2 30
    bed_done
    expect_unit 2 "K2-000002|PASS||no"
    sleep 2
    [ "$(units)" -eq 2 ] || fail "the scan during a test started one"
    next_unit

    # The wrong label scanned (a box's EAN): refused aloud, nothing tested.
    scan 4006381333931
    sleep 1
    picture wrong-label
    [ "$(units)" -eq 2 ] || fail "a wrong label started a test"

    if [ "$part" = "all" ]; then

      # 3. Nobody moves the unit: it ends by itself as ABORTED.
      scan K2-000004
      wait_for_units 3 15
      expect_unit 3 "K2-000004|ABORTED|no movement within 3 s|no"
      picture no-movement
      next_unit

      # 4. F10 during the test: ABORTED.
      scan K2-000005
      tell_bed "move 3"
      sleep 1.5
      xdotool key F10
      wait_for_units 4 15
      bed_done
      expect_unit 4 "K2-000005|ABORTED|stopped before the test's end|no"
      next_unit

      # 5. View > Results opened and closed: the next scan is exactly its serial.
      # The View menu by its mnemonic in the station's language.
      view_key="$(text_of 'MainForm->mm_View->Caption' | sed -n 's/.*&\(.\).*/\1/p' | tr '[:upper:]' '[:lower:]')"
      xdotool key "alt+${view_key:-v}"
      sleep 0.5
      xdotool key Up Return
      sleep 2
      picture results
      xdotool key Escape
      sleep 1
      scan K2-000006
      tell_bed "move 10"
      wait_for_units 5 30
      bed_done
      expect_unit 5 "K2-000006|PASS||no"
      next_unit

      # 6. The mouse pulled out mid-test: ERROR. Plugged in again, it tests.
      scan K2-000007
      tell_bed "move 3"
      sleep 2
      tell_bed "unplug"
      wait_for_units 6 30
      bed_done
      bed_done
      expect_unit 6 "K2-000007|ERROR|the mouse could not be read to the test's end|no"
      picture mouse-gone
      tell_bed "plug"
      bed_done
      sleep 3

      # 7. A unit tested before is a retest.
      scan K2-000001
      tell_bed "move 10"
      wait_for_units 7 30
      bed_done
      expect_unit 7 "K2-000001|PASS||yes"
      picture retest
    fi

    # File > Exit by the menu's mnemonics in the station's language.
    mnemonic() { text_of "$1" | sed -n 's/.*&\(.\).*/\1/p' | tr '[:upper:]' '[:lower:]'; }
    xdotool windowfocus --sync "$main"
    xdotool key "alt+$(mnemonic 'MainForm->mm_File->Caption')"
    sleep 0.5
    xdotool key "$(mnemonic 'MainForm->mm_Close->Caption')"
    for _ in $(seq 100); do
      kill -0 "$station_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$station_pid" 2>/dev/null && fail "the station did not end after File > Exit"
    wait "$station_pid" || fail "the station ended with status $?"
  )
}

[ -n "$output" ] && mkdir -p "$output"
run_line English
run_line German refusals
