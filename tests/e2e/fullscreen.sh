#!/usr/bin/env bash
# The real window under a virtual display with no window manager: F11 fills the screen and gives the window back,
# a resized window is drawn at its new size, and the next start comes back as the last one left (unless --window).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup installs xvfb)"
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup installs it)"

cat > left.txt <<'STEPS'
1.0 key f11
1.1 dump full.json
1.2 sleep 3
1.3 key f11
1.4 sleep 6
1.5 dump resized.json
1.6 key alt+return
1.7 quit
STEPS
cat > again.txt <<'STEPS'
1.0 dump again.json
1.1 key alt+return
1.2 sleep 3
1.3 dump windowed.json
1.4 quit
STEPS
# Stays up until the check below has seen it: a window gone within a second can be missed on a loaded machine.
cat > chosen.txt <<'STEPS'
1.0 dump chosen.json
1.1 sleep 60
1.2 quit
STEPS
# What the X server has (not what the game believes): xdotool's geometry of the game's window.
cat > inside.sh <<'INNER'
set -u
game=$1
geometry() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
await() {
  for _ in $(seq 150); do
    [ "$(geometry "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  echo "window $1 is $(geometry "$1"), not $2" >&2
  return 1
}
window() {
  for _ in $(seq 300); do
    id=$(xdotool search --name '^grumbo$' 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no game window" >&2
  return 1
}
play() { "$game" --data-dir data --stage 3 "$@" > "play.log" 2>&1 & pid=$!; }
ok=0
play --window 640x960 --script left.txt
id=$(window) && await "$id" 1280x1024 && await "$id" 640x960 && xdotool windowsize "$id" 900 700 || ok=1
wait "$pid" || ok=1
play --script again.txt
id=$(window) && await "$id" 1280x1024 && await "$id" 900x700 || ok=1
wait "$pid" || ok=1
play --window 640x960 --script chosen.txt
id=$(window) && await "$id" 640x960 || ok=1
for _ in $(seq 150); do [ -s chosen.json ] && break; sleep 0.1; done
kill -TERM "$pid"
wait "$pid" || ok=1
exit $ok
INNER
SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' bash inside.sh "$GAME" > inside.log 2>&1 ||
  fail "the window runs failed: $(tail -5 inside.log) $(grep '^grumbo:' play.log | tail -3)"
dump_has full.json '"window": [1280, 1024]'
dump_has resized.json '"window": [900, 700]'
dump_has resized.json '"scene": "PuzzleScene"'
# Left fullscreen over a 900 x 700 window: the next start is fullscreen, Alt+Return gives the 900 x 700 back.
dump_has again.json '"window": [1280, 1024]'
dump_has windowed.json '"window": [900, 700]'
dump_has chosen.json '"window": [640, 960]'
echo "e2e: F11 filled the screen, the resized window was drawn at its size, and the next start kept it"
