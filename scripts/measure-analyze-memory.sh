#!/usr/bin/env bash
# Prints the peak memory of mouse-quality-analyze on a long recording and on
# one with a long comment block before its header:
# scripts/measure-analyze-memory.sh [build-dir] [lines] [comment-MB]
#   (defaults: build, 10000000, 50)
# The recording is a steady swing of 1 ms reports, written to a temporary folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
lines="${2:-10000000}"
comment_mb="${3:-50}"
analyzer="$build_dir/bin/mouse-quality-analyze"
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
