#!/usr/bin/env bash
# A new player plays level 1 to its end with real X pointer clicks on the game's window: the
# terms popup, every letter of BREAD, MILK and EGG on the on-screen keyboard, the tap that ends
# the level and the popup's continue button; then level 2 starts.
# Run under a virtual display:
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/x11/level_play.sh path/to/vantor [screenshots-folder]
set -euo pipefail
game=$1
shots=${2:-}
work=$(mktemp -d)
data=$work/data
probe=$work/probe.txt
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The emulated phone screen the probe's points are on.
screen_w=1080
screen_h=1920

fail() {
  echo "FAILED: $*"
  echo "--- tappable elements the game last reported:"
  cat "$probe" 2>/dev/null || echo "(none)"
  echo "--- the end of the game's log:"
  tail -n 40 "$data/log.txt" 2>/dev/null || echo "(no log)"
  shot failure
  exit 1
}

alive() { kill -0 "$pid" 2>/dev/null || fail "the game has quit"; }

# wait_until SECONDS WHAT COMMAND...: polls the command every 0.1 s.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 10))
  for _ in $(seq "$tries"); do
    "$@" && return 0
    alive
    sleep 0.1
  done
  fail "waited ${seconds}s for $what"
}

logged() { grep -qF -- "$1" "$data/log.txt" 2>/dev/null; }
listed() { cut -f1 "$probe" 2>/dev/null | grep -qxF -- "$1"; }
not_listed() { ! listed "$1"; }
# A key for LETTER: "Key B", "Key B 2" ...
keys_for() { cut -f1 "$probe" 2>/dev/null | grep -E "^Key $1( [0-9]+)?$" || true; }
has_key_for() { [ -n "$(keys_for "$1")" ]; }

shot() {
  [ -n "$shots" ] && [ -n "${win:-}" ] && command -v import >/dev/null || return 0
  mkdir -p "$shots"
  import -window "$win" "$shots/$1.png" 2>/dev/null || true
}

# click_screen X Y: a tap at emulated-screen pixels (origin top-left), through the window's
# letterbox as the window maps clicks back.
click_screen() {
  local WIDTH HEIGHT x y
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
  read -r x y < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v sw="$screen_w" -v sh="$screen_h" -v px="$1" -v py="$2" 'BEGIN {
    s = w / sw; if (h / sh < s) s = h / sh
    printf "%d %d\n", (w - sw * s) / 2 + px * s, (h - sh * s) / 2 + py * s }')
  xdotool mousemove --window "$win" "$x" "$y"
  sleep 0.05
  xdotool mousedown 1
  sleep 0.08
  xdotool mouseup 1
}

# click NAME: the element's point from the latest probe.
click() {
  local at
  at=$(awk -F '\t' -v n="$1" '$1 == n { print $2, $3; exit }' "$probe" 2>/dev/null || true)
  [ -n "$at" ] || fail "no tappable element named \"$1\""
  # shellcheck disable=SC2086
  click_screen $at
}

SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --fresh-data --seed 1 --probe "$probe" \
  --frames 10800 >"$work/out.txt" 2>&1 &
pid=$!

win=
for _ in $(seq 100); do
  win=$(xdotool search --name '^Vantor$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "the game opened no window"

# A fresh install: the terms popup after the start and loading screens.
wait_until 30 "the terms popup's toggle" listed AcceptToggle
sleep 0.5
shot terms_popup
click AcceptToggle
wait_until 5 "the accept button to answer" listed AcceptButton
click AcceptButton
wait_until 10 "level 1 to start" logged 'Analytics event: level_started {"level":1}'

n=0
for word in BREAD MILK EGG; do
  n=$((n + 1))
  for ((i = 0; i < ${#word}; i++)); do
    letter=${word:i:1}
    wait_until 10 "a key for $letter of $word" has_key_for "$letter"
    sleep 0.2
    # The key that types is used up and stops answering; one that does not stays, and the
    # next key of that letter is tried. The last letter solves the word, which the log tells
    # (the keyboard then answers again until the next word's keyboard replaces it).
    last=$((i + 1 == ${#word}))
    typed=
    for key in $(keys_for "$letter" | tr ' ' '_'); do
      key=${key//_/ }
      click "$key"
      for _ in $(seq $((last ? 40 : 15))); do
        if ((last)); then
          logged "Analytics event: word_${n}_completed" && typed=1 && break
        else
          not_listed "$key" && typed=1 && break
        fi
        alive
        sleep 0.1
      done
      [ -n "$typed" ] && break
    done
    [ -n "$typed" ] || fail "no key typed $letter of $word"
    [ "$n$i" = 10 ] && shot first_letter
  done
  sleep 1  # the next word's keyboard and slots settle
done

# The level complete animation, then a tap anywhere.
sleep 5
shot level_complete
click_screen $((screen_w / 2)) $((screen_h / 2))
wait_until 10 "the level complete popup" listed ContinueButton
wait_until 5 "the level to be completed" logged 'Analytics event: level_completed'
sleep 1.5  # the popup's animation
shot level_complete_popup
click ContinueButton
wait_until 15 "level 2 to start" logged 'Analytics event: level_started {"level":2}'

# Level 2 started after level 1 was completed, not before.
done_at=$(grep -nF 'Analytics event: level_completed' "$data/log.txt" | head -n 1 | cut -d: -f1)
start_at=$(grep -nF 'Analytics event: level_started {"level":2}' "$data/log.txt" | head -n 1 | cut -d: -f1)
[ "$start_at" -gt "$done_at" ] || fail "level 2 started (log line $start_at) before level 1 was completed (line $done_at)"
sleep 1
shot level_2
grep -F 'Analytics event: level_' "$data/log.txt"
echo "level 1 was played to its end with pointer clicks"
