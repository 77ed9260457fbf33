#!/usr/bin/env bash
# A match paused with Escape and resumed ends as it would have without the pause: the same
# result, only later by the frames it stood still.
# usage: pause.sh BIN PAUSE_SCRIPT PAUSED_FRAMES
set -euo pipefail
bin=$1
script=$2
paused=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for mode in relaxing battle; do
  args=(--headless --quiet --until-end --autopilot --json --seed 11 --mode "$mode")
  "$bin" "${args[@]}" --data-dir "$work/plain-$mode" >"$work/plain.json"
  "$bin" "${args[@]}" --data-dir "$work/paused-$mode" --input-script "$script" >"$work/paused.json"
  frames() { sed -E 's/.*"frames":([0-9]+).*/\1/' "$1"; }
  plain=$(frames "$work/plain.json")
  late=$(frames "$work/paused.json")
  if [ "$late" -ne $((plain + paused)) ]; then
    echo "$mode: $late frames with the pauses, $plain without: not $paused apart"; exit 1
  fi
  if ! cmp -s <(sed -E 's/"frames":[0-9]+//' "$work/plain.json") \
              <(sed -E 's/"frames":[0-9]+//' "$work/paused.json"); then
    echo "$mode: the paused match ended differently:"
    diff <(tr ',' '\n' <"$work/plain.json") <(tr ',' '\n' <"$work/paused.json") | head -20
    exit 1
  fi
done
echo "paused matches end as unpaused ones, $paused frames later"
