#!/usr/bin/env bash
# Prints the peak memory of mouse-quality-analyze on a 1,000-line recording,
# on a long one, on long ones whose stamps stop advancing once the mouse moved
# (a stuck clock, a flood of reports at one stamp, a clock stepping back), and
# on one with a long comment block before its header:
# scripts/measure-analyze-memory.sh [build-dir] [lines] [comment-MB]
#   (defaults: build, 10000000, 50)
# The recording is a steady swing of 1 ms reports, written to a temporary folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
lines="${2:-10000000}"
comment_mb="${3:-50}"
analyzer="${MQT_ANALYZER:-$build_dir/bin/mouse-quality-analyze}"
[ -x "$analyzer" ] || { echo "no analyser at $analyzer (build first)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
recording="$work/long.csv"
awk -v n="$lines" 'BEGIN {
  print "# a long steady swing for the memory measurement"
  print "frequency,timestamp,dx,dy"
  for (i = 0; i < n; i++) printf "1000000,%d,%d,%d\n", 1000000 + i * 1000, (i % 40 < 20 ? 6 : -6), i % 3 - 1
}' >"$recording"

measure() {
  /usr/bin/time -f '%M %e' -o "$work/time" "$analyzer" "$1" >"$work/out.json"
  read -r peak_kib seconds <"$work/time"
  printf 'peak memory (maximum resident set): %s KiB (%s MB), %s s\n' \
    "$peak_kib" "$(( peak_kib * 1024 / 1000000 ))" "$seconds"
}
printf 'recording: %s lines, %s MB\n' "$lines" "$(( $(stat -c %s "$recording") / 1000000 ))"
measure "$recording"

short="$work/short.csv"
head -n 1002 "$recording" >"$short"
printf 'recording: 1000 lines\n'
measure "$short"

# Stamps that stop advancing after 100 reports of movement past the start
# threshold: `stamp` is the awk
# expression of report i's stamp.
stalled() {
  local name="$1" stamp="$2"
  awk -v n="$lines" "BEGIN {
    print \"frequency,timestamp,dx,dy\"
    for (i = 0; i < n; i++) printf \"1000000,%d,%d,%d\\n\", $stamp, (i % 40 < 20 ? 16 : -16), i % 3 - 1
  }" >"$work/$name.csv"
  printf 'recording with %s: %s lines\n' "$name" "$lines"
  measure "$work/$name.csv"
}
stalled "a stuck clock" "1000000 + (i < 100 ? i : 100) * 1000"
stalled "a flood at one stamp" "5000000"
stalled "a clock stepping back" "900000000 - (i % 1000) * 1000 - int(i / 1000)"

# Free text of about `comment_mb` MB before the header, then a short swing.
commented="$work/commented.csv"
awk -v mb="$comment_mb" 'BEGIN {
  line = "# a note of the bench, kept with the test but never needed to grade it ......"
  for (i = 0; i < mb * 1000000 / 80; i++) print line
  print "frequency,timestamp,dx,dy"
  for (i = 0; i < 3000; i++) printf "1000000,%d,%d,0\n", 1000000 + i * 1000, (i % 40 < 20 ? 6 : -6)
}' >"$commented"
printf 'recording with a comment block: %s MB\n' "$(( $(stat -c %s "$commented") / 1000000 ))"
measure "$commented"
