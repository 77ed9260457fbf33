#!/usr/bin/env bash
# End to end in a real X server: restart with R, drag the move joystick, press a skill button,
# and look at the screen. Usage: window.sh <swarm-arena binary>
set -euo pipefail
bin=$1
for tool in xvfb-run xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "skipping: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Under the sanitizers, X and font libraries keep allocations to the end of the process; leaks of
# our own code are the unit tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

xvfb-run -a -s "-screen 0 1280x720x24" bash -s "$bin" "$work" <<'INNER' || { echo "FAIL: the run in Xvfb did not finish cleanly"; tail -n 30 "$work/log" 2>/dev/null; exit 1; }
set -euo pipefail
bin=$1; work=$2
"$bin" --scene Play --mode battle --seed 3 --software --json --data-dir "$work/data" \
  >"$work/out.json" 2>"$work/log" &
pid=$!
wid=$(xdotool search --sync --name "Swarm Arena" | head -n 1)
sleep 1
xdotool key --window "$wid" r          # restart: a second match start is reported
sleep 4.5                              # the new match's countdown
# The knob rests at canvas (160, 160) from the bottom left; the canvas is 960 units wide.
xdotool mousemove --window "$wid" 213 507 mousedown 1
for x in 190 160 130 110; do xdotool mousemove --window "$wid" "$x" 507; sleep 0.1; done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$wid" 928 627 click 1   # the speed-up button (index 1)
sleep 0.5
import -window root "$work/shot.png"
kill -TERM "$pid"
wait "$pid"
INNER

log="$work/data/swarm-arena.log"  # the window's log is a file in the data folder
fail() { echo "FAIL: $*"; echo "--- stderr"; tail -n 30 "$work/log"; echo "--- log file"; tail -n 30 "$log" 2>/dev/null; exit 1; }
python3 - "$work/out.json" <<'PY' || fail "the joystick drag did not steer left"
import json, sys
j = json.load(open(sys.argv[1]))
angle = j["joystick"]["angle360"]
assert 170 <= angle <= 190, angle
PY
grep -q "to speed up" "$log" || fail "the speed-up button did not start the skill"
! grep -q "to speed up" "$work/log" || fail "the debug log still fills the terminal"
starts=$(grep -c '"status":"start","progression01":"PlayBattleMode"' "$work/data/analytics.jsonl" || true)
[ "$starts" -ge 2 ] || fail "R did not restart the match ($starts starts)"
colours=$(convert "$work/shot.png" -format %k info:)
[ "$colours" -gt 50 ] || fail "the screen looks blank ($colours colours)"
echo "window e2e: ok ($colours colours on screen)"
