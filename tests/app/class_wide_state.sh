#!/usr/bin/env bash
# Class-wide state carries nothing from one match into the next: eight seeded matches give the
# same results played one after another in one process, in four worker processes, and each in a
# process of its own. Twice: "Play" loaded straight, both modes by turns, with seed 10 restarted
# and left for the welcome screen before 11 and 12; then each match started from the welcome
# screen's battle button, which also loads the profile and starts the analytics clients.
# usage: class_wide_state.sh BIN SCRIPT  (SCRIPT: the input script that presses the battle button)
set -euo pipefail
bin=$1
script=$2
first=5
count=8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The profile lives in the data folder and rightly carries the coins from match to match (and
# between workers that share it), so the balances are left out; the reward paid stays in.
results() {  # results FILE: one match per line, ordered by seed, the summary dropped
  grep -v '"summary":true' "$1" | sed -E 's/,"coinsBefore":-?[0-9]+,"coinsAfter":-?[0-9]+//'
}

status=0
compare() {  # compare NAME FLAGS...: with --soak among the FLAGS, a fresh run takes the mode
  local name=$1
  shift
  local jobs
  for jobs in 1 4; do
    "$bin" --headless --quiet --autopilot --json --seed "$first" --matches "$count" --jobs "$jobs" \
        "$@" --data-dir "$work/$name-$jobs" >"$work/$name-$jobs.out"
    results "$work/$name-$jobs.out" >"$work/$name-$jobs.json"
  done
  : >"$work/$name-fresh.out"
  local seed flag
  for seed in $(seq "$first" $((first + count - 1))); do
    local fresh=()
    for flag in "$@"; do
      if [ "$flag" = --soak ]; then
        fresh+=(--mode "$([ $((seed % 2)) -eq 0 ] && echo battle || echo relaxing)")
      else
        fresh+=("$flag")
      fi
    done
    "$bin" --headless --quiet --autopilot --json --until-end --seed "$seed" "${fresh[@]}" \
        --data-dir "$work/$name-fresh-$seed" >"$work/$name-fresh-$seed.out" &
    # Two at a time: CI machines may have two cores.
    if (( (seed - first) % 2 == 1 )); then wait; fi
  done
  wait
  for seed in $(seq "$first" $((first + count - 1))); do
    cat "$work/$name-fresh-$seed.out" >>"$work/$name-fresh.out"
  done
  results "$work/$name-fresh.out" >"$work/$name-fresh.json"
  if [ "$(grep -c '"ended":true' "$work/$name-fresh.json")" -ne "$count" ]; then
    echo "$name: not every match ended"
    status=1
    return
  fi
  for jobs in 1 4; do
    if ! cmp -s "$work/$name-fresh.json" "$work/$name-$jobs.json"; then
      local line
      line=$(cmp "$work/$name-fresh.json" "$work/$name-$jobs.json" || true)
      line=$(sed -nE 's/.* line ([0-9]+).*/\1/p' <<<"$line")
      echo "$name: the batch with --jobs $jobs differs from fresh processes from seed" \
           "$((first + ${line:-1} - 1)) on:"
      diff <(tr ',' '\n' <"$work/$name-fresh.json") <(tr ',' '\n' <"$work/$name-$jobs.json") |
          head -20 || true
      status=1
    fi
  done
}

compare play --soak
compare welcome --scene Welcome --input-script "$script"
[ "$status" -eq 0 ] && echo "$count matches twice over, identical in one process, in four and each alone"
exit "$status"
