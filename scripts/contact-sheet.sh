#!/usr/bin/env bash
# Pictures of every window of the station, one per window and language, for
# looking at them all at once. For each language the station starts on a
# virtual X display with a fresh profile in Expert mode and is driven as an
# operator would: splash window, driver warning, main window after a test on
# the simulated mouse, zoom hint, about box, the removal of the test driver
# (banner, "Remove ok") and the expert console's pages.
# Besides the pictures, contact-<language>.png puts each language's on one sheet.
#   scripts/contact-sheet.sh [folder] [WIDTHxHEIGHT] [language...]
# Defaults: build/contact-sheet, 1024x768, all five languages. Needs a built
# station (./run or scripts/build.sh build).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$here/build/contact-sheet}")"
export MQT_SCREEN="${2:-1024x768}"
shift $(($# > 2 ? 2 : $#))
languages=("$@")
[ ${#languages[@]} -eq 0 ] && languages=(English German Russia ChineseS ChineseT)
program="$here/build/bin/mouse-quality-test"
[ -x "$program" ] || { echo "no station at $program: build it first" >&2; exit 1; }
mkdir -p "$out"

# shellcheck source=../tests/smoke/station_lib.sh
# It copies the station once; station_dir is the folder it came from.
source "$here/tests/smoke/station_lib.sh"

# A fresh copy of the station and a fresh profile in `language`, Expert mode.
use_language() {
  rm -rf "$work/station" "$work/config" "$work/data"
  cp -a "$station_dir" "$work/station"
  mkdir -p "$XDG_CONFIG_HOME/mouse-quality-test/Software"
  printf 'Language=%s\nUser=Expert\n' "$1" >"$XDG_CONFIG_HOME/mouse-quality-test/Software/Tessarin.conf"
  lng="$work/station/Lng/$1.lng"
  main_title="$(text_of 'MainForm->Caption')"
  splash_title="$(text_of 'FirstForm->Caption')"
  alarm_title="$(text_of 'AlarmForm->Caption')"
}

# The newest visible window titled exactly `$1`.
visible_window() {
  local id
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no visible window \"$1\"" >&2
  return 1
}

# The X key name of the letter after "&" in the caption of key `$1`.
menu_letter() {
  local LC_ALL=C.UTF-8 letter
  letter="$(text_of "$1" | sed -n 's/.*&\(.\).*/\1/p')"
  letter="${letter,,}"
  case "$letter" in
    [a-z]) echo "$letter" ;;
    *) printf 'U%04X\n' "'$letter" ;;
  esac
}

shot_window() { import -window "$1" "$out/$language-$2.png"; }
shot_screen() { import -window root "$out/$language-$1.png"; }

# The banner is a borderless strip in the middle of the screen.
shot_banner() {
  local w=${MQT_SCREEN%x*} h=${MQT_SCREEN#*x}
  import -window root -crop "640x110+$(((w - 640) / 2))+$(((h - 110) / 2))" +repage \
    "$out/$language-$1.png"
}

for language in "${languages[@]}"; do
  echo "$language ..."
  use_language "$language"
  start_station "$language"
  splash="$(visible_window "$splash_title")"
  sleep 1
  shot_window "$splash" 01-splash
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + 203 + 40)) $((Y + 288 + 15)) click 1
  # A screen exactly 800 pixels wide is let in after a note about it.
  if [ "${MQT_SCREEN%x*}" = 800 ]; then
    sleep 1
    shot_screen 01-screen-note
    xdotool key Return
  fi
  warning="$(visible_window "$alarm_title")"
  sleep 0.5
  shot_window "$warning" 02-driver-warning
  xdotool key Return
  sleep 1.5

  record_test
  wait_for_score "$language" 40 >/dev/null || echo "  no score shown in $language" >&2
  sleep 1
  # The test's banner closes as soon as the simulated mouse moves; the
  # removal's below stays long enough for a picture.
  main="$(visible_window "$main_title")"
  shot_screen 04-main-after-test

  # The zoom-in tool brings its hint.
  xdotool windowfocus --sync "$main" key z
  hint="$(visible_window "$alarm_title")"
  sleep 0.5
  shot_window "$hint" 05-zoom-hint
  # Its Close button; with no window manager the hint has no keyboard focus.
  eval "$(xdotool getwindowgeometry --shell "$hint")"
  xdotool mousemove $((X + 328 + 37)) $((Y + 236 + 12)) click 1
  sleep 0.5

  # Help > About..., the last item of the Help menu, which opens with the
  # letter its caption marks with "&".
  xdotool windowfocus --sync "$main" key "alt+$(menu_letter 'MainForm->mm_Help->Caption')"
  sleep 0.5
  xdotool key Up Return
  about="$(visible_window About)"
  sleep 0.5
  shot_window "$about" 06-about
  xdotool key Return
  sleep 0.5

  # Remove Adapter (F11): the animated banner, then "Remove ok".
  xdotool windowfocus --sync "$main" key F11
  sleep 1
  shot_banner 07-banner-removal
  sleep 3
  shot_screen 08-remove-ok
  xdotool key Return
  sleep 0.5

  # The logo opens the expert console in Expert mode; Ctrl+Tab turns its pages.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 40)) $((Y + HEIGHT - 40)) click 1
  expert="$(visible_window Expert)"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$expert")"
  xdotool mousemove $((X + 300)) $((Y + 10)) click 1
  for page in Option AxisInfo AlgorithmA AlgorithmB AlgorithmC AlgorithmD AlgorithmE TotalAlgm; do
    sleep 0.3
    shot_window "$expert" "09-expert-$page"
    xdotool key ctrl+Tab
  done

  # File > Exit goes by each language's own menu letters; the pictures are
  # taken, so the station is simply ended.
  kill "$station_pid"
  wait "$station_pid" 2>/dev/null || true
  montage -font DejaVu-Sans -pointsize 11 -label '%t' -geometry '+6+6' -tile 4x -background '#dddddd' \
    "$out/$language"-*.png "$out/contact-$language.png"
done
echo "pictures: $out"
