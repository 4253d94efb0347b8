#!/usr/bin/env bash
# Kills the game with SIGKILL in the middle of a level and checks that the next start has
# everything the player did up to then.
# level_kill.sh path/to/vantor scripts-folder screenshots-folder
set -euo pipefail
game=$1
here=$2
shots=$3
data=$(mktemp -d)
out=$(mktemp)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$data" "$out"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$game" --headless --seed 1 --script "$here/before_kill.txt" --data-dir "$data" --fresh-data \
  --screenshots "$shots" >"$out" 2>&1 &
pid=$!
for _ in $(seq 300); do
  grep -q "killed_here.png" "$out" && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended before the kill:"; cat "$out"; exit 1; }
  sleep 0.1
done
grep -q "killed_here.png" "$out" || { echo "the game never reached the hint:"; tail -20 "$out"; exit 1; }
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=

# What was on disk at the kill decides what the player finds.
"$game" --headless --seed 1 --script "$here/after_kill.txt" --data-dir "$data" --screenshots "$shots" >"$out" 2>&1 || {
  echo "after the kill:"; cat "$out"; exit 1; }
grep "scenario passed" "$out"
