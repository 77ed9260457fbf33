#!/usr/bin/env bash
# Plays the same headless matches with the desktop binary and with the web build's code under
# Node (build-web/app/web/swarm-arena-node.js) and compares their --json output byte for
# byte; then a replay recorded by each is played by both, to the same output byte for byte and to
# the match fields of the match that made it, also of a match paused and resumed twice. make
# web-test runs it (see docs/web.md, "The same match").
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
# The fields that describe the match (the rest describe the process: nothing is saved by a replay).
same_match() {
  node -e '
    const fs = require("fs");
    const [made, played] = process.argv.slice(1).map(f => JSON.parse(fs.readFileSync(f, "utf8")));
    const fields = ["mode", "seed", "frames", "endReason", "timePlayed", "gameBodyList",
                    "deathBodyInfo", "results", "skillsUsed"];
    const differ = fields.filter(k => !(k in made) || JSON.stringify(made[k]) !== JSON.stringify(played[k]));
    if (differ.length) { console.error("  fields differ: " + differ.join(" ")); process.exit(1); }
  ' "$1" "$2"
}
frames() { sed -E 's/.*"frames":([0-9]+).*/\1/' "$1"; }
desktop_run() { "$desktop" "$@"; }
web_run() { node "$web" "$@" --assets "$root/assets"; }
# One match recorded by maker (desktop or web), then its replay played by both. The words after
# the label go to the recorded run (a paused match's input script).
replay_both() {
  local mode=$1 seed=$2 maker=$3 label=$4
  shift 4
  local file="$work/$maker-$mode-$seed-${label// /-}.swrp"
  "${maker}_run" --headless --until-end --json --autopilot --mode "$mode" --seed "$seed" \
    --quiet --data-dir "$work/r-$maker-$mode-$seed" --record "$file" "$@" > "$work/made.json"
  cp "$work/made.json" "$work/made-$maker-$mode-$seed-${label// /-}.json"
  "$desktop" --replay "$file" --headless --json --quiet --data-dir "$work/p-d" \
    > "$work/desktop.json" || true
  node "$web" --replay "$file" --headless --json --quiet --data-dir "$work/p-w" \
    --assets "$root/assets" > "$work/web.json" || true
  if [ -s "$work/desktop.json" ] && cmp -s "$work/desktop.json" "$work/web.json" &&
     same_match "$work/made.json" "$work/desktop.json"; then
    echo "same   $mode seed $seed ${label}replay recorded by $maker"
  else
    echo "DIFFER $mode seed $seed ${label}replay recorded by $maker"
    differ=1
  fi
}
# Paused twice (in the countdown and in play): the frames it stood still are in the replay too.
pauses="$root/tests/app/scripts/pause-resume.txt"
first_seed=${seeds%% *}
for mode in relaxing battle; do
  for seed in $seeds; do
    for maker in desktop web; do
      replay_both "$mode" "$seed" "$maker" ""
    done
  done
  for maker in desktop web; do
    replay_both "$mode" "$first_seed" "$maker" "paused " --input-script "$pauses"
    # The pauses took hold: the match stood still their 450 frames (as tests/app/pause.sh).
    plain=$(frames "$work/made-$maker-$mode-$first_seed-.json")
    late=$(frames "$work/made-$maker-$mode-$first_seed-paused-.json")
    if [ "$late" -ne $((plain + 450)) ]; then
      echo "NOT PAUSED $mode seed $first_seed by $maker: $late frames, $plain unpaused"
      differ=1
    fi
  done
done
exit $differ
