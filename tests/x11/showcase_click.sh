#!/usr/bin/env bash
# A real X pointer click on the showcase's button reaches the game through its window.
# Run under a virtual display: xvfb-run -a tests/x11/showcase_click.sh path/to/vantor
set -euo pipefail
game=$1
data=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT

SDL_AUDIODRIVER=dummy "$game" --scene Showcase --data-dir "$data" --frames 1800 >/dev/null 2>&1 &
pid=$!

win=
for _ in $(seq 100); do
  win=$(xdotool search --name '^Vantor$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the game opened no window"; exit 1; }
sleep 1  # the first frames lay the scene out

eval "$(xdotool getwindowgeometry --shell "$win")"
# The button's centre on the emulated 1080 x 1920 screen, through the window's letterbox.
read -r x y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 1080; if (h / 1920 < s) s = h / 1920
  printf "%d %d\n", (w - 1080 * s) / 2 + 540 * s, (h - 1920 * s) / 2 + 921 * s }')
xdotool mousemove --window "$win" "$x" "$y" click 1

for _ in $(seq 50); do
  if grep -q "Showcase button clicked 1" "$data/log.txt" 2>/dev/null; then
    echo "the click reached the button"
    exit 0
  fi
  sleep 0.1
done
echo "the click did not reach the button; the game logged:"
cat "$data/log.txt" 2>/dev/null || true
exit 1
