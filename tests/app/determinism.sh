#!/usr/bin/env bash
# The same seed, mode, frame time and input script give byte-identical results: 20 runs of this
# build, and, when given, a run of a reference build (another compiler, no sanitizers).
# usage: determinism.sh BIN SCRIPT [REFERENCE_BIN]
set -euo pipefail
bin=$1
script=$2
reference=${3:-}
runs=20

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
play() {  # play BIN OUT: a fresh profile every time, so nothing carries over between runs
  local data
  data=$(mktemp -d -p "$work")
  "$1" --headless --quiet --scene Welcome --input-script "$script" --autopilot --until-end \
      --json --seed 5 --step 0.02 --data-dir "$data" >"$2"
}

for i in $(seq 1 "$runs"); do
  play "$bin" "$work/run-$i.json" &
  # Two at a time: CI machines may have two cores.
  if (( i % 2 == 0 )); then wait; fi
done
wait
grep -q '"ended":true' "$work/run-1.json" || { echo "the match did not end"; exit 1; }
for i in $(seq 2 "$runs"); do
  if ! cmp -s "$work/run-1.json" "$work/run-$i.json"; then
    echo "run $i differs from run 1:"
    diff <(tr ',' '\n' <"$work/run-1.json") <(tr ',' '\n' <"$work/run-$i.json") | head -20
    exit 1
  fi
done
echo "$runs runs identical ($(wc -c <"$work/run-1.json") bytes)"

if [ -n "$reference" ]; then
  play "$reference" "$work/reference.json"
  if ! cmp -s "$work/run-1.json" "$work/reference.json"; then
    echo "the reference build ($reference) differs:"
    diff <(tr ',' '\n' <"$work/run-1.json") <(tr ',' '\n' <"$work/reference.json") | head -20
    exit 1
  fi
  echo "identical to the reference build"
fi
