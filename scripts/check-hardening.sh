#!/usr/bin/env bash
# Prints and checks the hardening of every program the station installs (the
# ELF files of <build-dir>/bin/, Tool/ included): a position-independent
# executable, full RELRO (read-only relocations, bound at start), the stack
# protector and fortified libc calls, each read with readelf.
#   scripts/check-hardening.sh [build-dir]   (default: build/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"

failures=0
printf '%-40s %-4s %-11s %-15s %s\n' program PIE RELRO "stack protector" fortified
while read -r program; do
  file -b "$program" | grep -q '^ELF' || continue
  name="${program#"$build_dir/bin/"}"
  header="$(readelf -h "$program")"
  segments="$(readelf -lW "$program")"
  dynamic="$(readelf -dW "$program")"
  symbols="$(readelf --dyn-syms -W "$program")"
  pie=no; relro=no; stack=no; fortify=no
  grep -q 'Type:.*DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" && pie=yes
  if grep -q GNU_RELRO <<<"$segments"; then
    relro=partial
    grep -Eq 'BIND_NOW|FLAGS.* NOW' <<<"$dynamic" && relro=full
  fi
  grep -q '__stack_chk_fail' <<<"$symbols" && stack=yes
  # A program that calls no fortifiable function has nothing to check.
  fortified="$(grep -oE '__[a-z_]+_chk\b' <<<"$symbols" | grep -v __stack_chk | sort -u | wc -l)"
  [ "$fortified" -gt 0 ] && fortify="yes ($fortified calls)"
  printf '%-40s %-4s %-11s %-15s %s\n' "$name" "$pie" "$relro" "$stack" "$fortify"
  if [ "$pie" != yes ] || [ "$relro" != full ] || [ "$stack" != yes ] || [ "$fortify" = no ]; then
    failures=$((failures + 1))
  fi
done < <(find "$build_dir/bin" -type f -perm -u+x | sort)

if [ "$failures" -ne 0 ]; then
  echo "hardening: $failures programs lack a protection above" >&2
  exit 1
fi
echo "hardening: every program is hardened"
