#!/usr/bin/env bash
# Plays the same headless matches with the desktop binary and with the web build's code under
# Node (build-web/app/web/swarm-arena-node.js) and compares their --json output byte for
# byte; make web-test runs it (see docs/web.md, "The same match").
# usage: tests/web/same-match.sh [DESKTOP_BIN] [NODE_JS] [SEEDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
desktop="${1:-$root/build/swarm-arena}"
web="${2:-$root/build-web/app/web/swarm-arena-node.js}"
seeds="${3:-1 2 3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
differ=0
for mode in relaxing battle; do
  for seed in $seeds; do
    args=(--headless --until-end --json --autopilot --mode "$mode" --seed "$seed" --quiet)
    "$desktop" "${args[@]}" --data-dir "$work/d-$mode-$seed" > "$work/desktop.json"
    node "$web" "${args[@]}" --data-dir "$work/w-$mode-$seed" --assets "$root/assets" > "$work/web.json"
    if cmp -s "$work/desktop.json" "$work/web.json"; then
      echo "same   $mode seed $seed"
    else
      echo "DIFFER $mode seed $seed"
      differ=1
    fi
  done
done
exit $differ
