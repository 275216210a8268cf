#!/usr/bin/env bash
# A whole session's memory in a real window (640 x 960, HD pictures) under a private Xvfb: a new player's first
# start (registration, the opening movie, the title menu, the story, stage 1 with its lesson and result), then the
# story map, the collection book, the shop, the options, stage 2 from its popup and back to the map, which then
# stands still for 25 s so that pictures undrawn for 20 s are let go. Prints the peak (VmHWM) and the resident
# memory at three points, in MiB.
#   bench/session_memory.sh [BUILD_DIR]        (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game=$build/host/grumbo
server=$build/server/grumbo-server
work=$(mktemp -d)
server_pid="" game_pid="" xvfb_pid=""
cleanup() {
  for p in $game_pid $server_pid $xvfb_pid; do kill "$p" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 120 160); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1100x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
"$server" --listen 127.0.0.1:0 --db "$work/server.db" > "$work/server.out" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "session_memory: the server did not start" >&2; exit 1; }

cat > "$work/session.txt" <<'STEPS'
0.5 waitfor 7 60
0.6 tap 7
0.8 text 小猪
1.0 tap 6
1.2 waitscene MovieScene 30
4.0 tap 2
4.1 waitscene MenuScene 30
5.0 tap 3
5.1 waitscene StoryScene 30
7.0 tap 6
7.1 waitscene PuzzleScene 30
7.2 play
7.3 waitfor 24 600
8.0 tap 24
9.3 waitfor 19 30
9.5 tap 19
9.6 waitscene StoryMapScene 60
9.7 waitfor 5 60
10.5 tap 20
11.5 tap 27
11.6 waitscene ZukanScene 30
13.0 tap 5
13.1 waitscene StoryMapScene 30
14.0 tap 28
14.1 waitscene ShopScene 30
15.5 tap 3
15.6 waitscene StoryMapScene 30
16.5 tap 29
16.6 waitscene OptionMenuScene 30
18.0 tap 2
18.1 waitscene StoryMapScene 30
19.0 tap 1002
19.1 waitfor 17 30
19.5 tap 17
19.6 waitscene PuzzleScene 30
19.7 play
19.8 waitfor 24 600
20.5 tap 24
21.8 waitfor 19 30
22.0 tap 19
22.1 waitscene StoryMapScene 60
22.2 dump scenes-done.json
49.0 sleep 0.5
49.5 quit
STEPS

cd "$work"
SDL_AUDIODRIVER=dummy DISPLAY=$display "$game" --data-dir "$work/data" --clock "$(date +%s)" \
  --server "http://127.0.0.1:$port" --window 640x960 --script "$work/session.txt" > "$work/game.log" 2>&1 &
game_pid=$!
peak=0 rss=0 mapRss=""
while kill -0 "$game_pid" 2>/dev/null; do
  status=$(cat "/proc/$game_pid/status" 2>/dev/null || true)
  now=$(awk '/^VmHWM/ {print $2}' <<<"$status")
  [ -n "$now" ] && peak=$now && rss=$(awk '/^VmRSS/ {print $2}' <<<"$status")
  # The scenes are over once the script has dumped the map it came back to.
  [ -z "$mapRss" ] && [ -e scenes-done.json ] && mapRss=$rss
  sleep 0.1
done
wait "$game_pid" || { echo "session_memory: the game exited with an error:" >&2; tail -5 game.log >&2; exit 1; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "session peak (VmHWM): $(mib "$peak") MiB"
echo "resident after the session's scenes: $(mib "${mapRss:-0}") MiB"
echo "resident after 25 s on the map: $(mib "$rss") MiB"
