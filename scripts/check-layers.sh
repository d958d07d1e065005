#!/usr/bin/env bash
# scripts/check-layers.sh: fails when a game folder includes a folder above it in the link order
# (README, "Layout"). The engine may include no game folder at all.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
order="engine foundation persistence services progression island battle collection ui content app"
dirs=()
for d in $order; do [ -d "$d" ] && dirs+=("$d"); done
grep -rnE '^#include "[a-z]+/' "${dirs[@]}" --include='*.h' --include='*.cpp' |
  awk -v order="$order" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
      split($0, parts, "/"); mine = parts[1]
      match($0, /#include "[a-z]+\//); target = substr($0, RSTART + 10, RLENGTH - 11)
      if ((target in rank) && rank[target] > rank[mine]) {
        split($0, loc, ":"); print loc[1] " includes " target "/, which is above " mine "/" > "/dev/stderr"; bad = 1
      }
    }
    END { exit bad }'
