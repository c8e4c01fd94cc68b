#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy on C++ files of src/:
# those named, or those the last commit changed (CI runs it so). Needs the
# build tree's compile_commands.json (./test makes build/). Exits 1 on a
# finding.
#   scripts/check-tidy.sh [build-dir] [file...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
shift || true
cd "$here"
[ -f "$build_dir/compile_commands.json" ] || { echo "no $build_dir/compile_commands.json" >&2; exit 2; }

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  if git rev-parse -q --verify HEAD~1 >/dev/null; then
    mapfile -t files < <(git diff --name-only --diff-filter=d HEAD~1 -- 'src/*.cpp')
  fi
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "clang-tidy: no changed source file"
  exit 0
fi
echo "clang-tidy on ${#files[@]} files"
printf '%s\n' "${files[@]}" |
  xargs -P "${MQT_JOBS:-$(nproc)}" -n 4 clang-tidy -p "$build_dir" --quiet 2>/dev/null
echo "clang-tidy: no findings"
