#!/usr/bin/env bash
# Prints the peak memory of mouse-quality-analyze on a long recording:
# scripts/measure-analyze-memory.sh [build-dir] [lines]   (defaults: build, 10000000)
# The recording is a steady swing of 1 ms reports, written to a temporary folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
lines="${2:-10000000}"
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

/usr/bin/time -f '%M %e' -o "$work/time" "$analyzer" "$recording" >"$work/out.json"
read -r peak_kib seconds <"$work/time"
printf 'recording: %s lines, %s MB\n' "$lines" "$(( $(stat -c %s "$recording") / 1000000 ))"
printf 'peak memory (maximum resident set): %s KiB (%s MB), %s s\n' \
  "$peak_kib" "$(( peak_kib * 1024 / 1000000 ))" "$seconds"
