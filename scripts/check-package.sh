#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a clean folder with dpkg -x and
# checks it: the program's folder holds the same files as build/bin/ (the same
# bytes, save the executables, whose run path install rewrites), the launchers,
# desktop entry, icon, udev rule, manual pages, copyright and changelog are
# there, lintian finds no error or warning, the package depends on the
# run-time libraries, and the installed program runs a whole test under Xvfb.
#   scripts/check-package.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"

"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$build_dir"
rm -f "$build_dir"/mouse-quality-test_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb="$(ls "$build_dir"/mouse-quality-test_*.deb)"
echo "package: $deb"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
installed="$root/usr/lib/mouse-quality-test"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

list() { (cd "$1" && find . -type f -o -type l | sort); }
if ! diff <(list "$build_dir/bin") <(list "$installed") >"$root.diff"; then
  fail "the installed program folder differs from build/bin (< build, > package):"
  cat "$root.diff" >&2
fi
rm -f "$root.diff"
while read -r f; do
  [ -f "$installed/$f" ] || continue
  file -b "$build_dir/bin/$f" | grep -q '^ELF' && continue
  cmp -s "$build_dir/bin/$f" "$installed/$f" || fail "$f differs from build/bin"
done < <(list "$build_dir/bin")

for program in mouse-quality-test mouse-quality-analyze mouse-quality-results; do
  [ "$(readlink -f "$root/usr/bin/$program")" = "$(readlink -f "$installed/$program")" ] ||
    fail "usr/bin/$program does not lead to the installed program"
done
for f in usr/share/applications/mouse-quality-test.desktop \
         usr/share/icons/hicolor/scalable/apps/mouse-quality-test.svg \
         usr/lib/udev/rules.d/70-mouse-quality-test.rules \
         usr/share/doc/mouse-quality-test/copyright \
         usr/share/doc/mouse-quality-test/changelog.gz; do
  [ -s "$root/$f" ] || fail "$f is missing"
done
for program in mouse-quality-test mouse-quality-analyze mouse-quality-results; do
  page="$root/usr/share/man/man1/$program.1.gz"
  if [ ! -s "$page" ]; then
    fail "the manual page of $program is missing"
  elif [ -n "$(man --warnings=all -l "$page" 2>&1 >/dev/null)" ]; then
    fail "the manual page of $program has faults: $(man --warnings=all -l "$page" 2>&1 >/dev/null)"
  fi
done

# Lintian's errors and warnings (its note that it runs as root aside).
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$root.lintian" 2>&1; then
  fail "lintian:"
  grep -v 'root privileges' "$root.lintian" >&2
fi
rm -f "$root.lintian"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libevdev2 libudev1 qt6-qpa-plugins libsqlite3-0 libpq5; do
  grep -q "\b$lib\b" <<<"$depends" || fail "the package does not depend on $lib"
done

# The analyser through its launcher, then the station through its own.
"$root/usr/bin/mouse-quality-analyze" --help >/dev/null || fail "mouse-quality-analyze --help failed"
"$root/usr/bin/mouse-quality-results" --help >/dev/null || fail "mouse-quality-results --help failed"
smoke=0
"$here/tests/smoke/station_smoke.sh" "$root/usr/bin/mouse-quality-test" || smoke=$?
case "$smoke" in
  0) ;;
  77) echo "the installed station ran a test but showed no score" ;;
  *) fail "the installed station did not run a test" ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "package check: $failures failures" >&2
  exit 1
fi
echo "package check: the unpacked package matches build/bin and the installed station runs"
