#!/usr/bin/env bash
# Fails on a C++ file that clang-format (the repository's .clang-format) would
# change, naming each one; ./test and .ci/run run it before anything is built.
#   scripts/check-format.sh          every tracked .h and .cpp
#   scripts/check-format.sh FILE...  only these
# `clang-format -i FILE` formats a file named here.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
command -v clang-format >/dev/null || { echo "format: clang-format is not installed" >&2; exit 1; }

if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -d '' files < <(git ls-files -z -- '*.h' '*.cpp')
fi

# One clang-format run for many files; it names each file it would change.
mapfile -t unformatted < <(
  printf '%s\0' "${files[@]}" |
    xargs -0 clang-format --style=file --dry-run --Werror 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u
)

if [ "${#unformatted[@]}" -gt 0 ]; then
  printf 'not formatted (clang-format -i FILE): %s\n' "${unformatted[@]}"
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"
