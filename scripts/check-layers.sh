#!/usr/bin/env bash
# Fails on an #include in src/ that points up or sideways against the layer
# table below; docs/architecture.md explains the layers.
#   scripts/check-layers.sh [source-dir]   (default: src/ beside this script)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="${1:-$here/src}"

# Folder, then the folders its files may include besides its own. Capture,
# display, analysis, evidence and results form one chain, each above the ones
# before it; production stands on the chain up to the evidence, beside the
# results; devices stands beside them. The session sits on the chain, below
# the windows.
table="
base
platform    base
capture     base
display     base capture
analysis    base capture display
evidence    base capture display analysis
results     base capture display analysis evidence
production  base capture display analysis evidence
devices     base
session     base capture display analysis evidence results production
shell       base platform capture display analysis evidence results production devices session
app         base platform capture display analysis evidence results production devices session shell
"

cd "$src"
find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v table="$table" '
    BEGIN {
      n = split(table, rows, "\n")
      for (i = 1; i <= n; i++) {
        if (split(rows[i], words, " ") == 0) continue
        known[words[1]] = 1
        for (j = 2; j in words; j++) allowed[words[1] "/" words[j]] = 1
        delete words
      }
    }
    {
      file = $0; sub(/^\.\//, "", file); sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line); number = line; sub(/:.*/, "", number)
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = file; sub(/\/.*/, "", from)
      to = target; sub(/\/.*/, "", to)
      if (!(from in known)) {
        printf "%s: folder %s is not in the layer table\n", file, from; bad = 1; next
      }
      if (target !~ /\//) {
        # A bare name is a file of the same folder.
        next
      }
      if (to == from || (from "/" to) in allowed) next
      if (!(to in known)) {
        printf "%s:%s: includes \"%s\" from no known layer\n", file, number, target
      } else {
        printf "%s:%s: %s may not include \"%s\"\n", file, number, from, target
      }
      bad = 1
    }
    END { exit bad }
  '
echo "layers: every include in src/ points down"
