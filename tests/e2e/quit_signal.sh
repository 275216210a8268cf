#!/usr/bin/env bash
# A window whose loop sleeps until its next timer (the title menu after the opening, nothing moving) ends at once on
# SIGTERM, SIGINT or SIGHUP, with exit status 0 and the store written: the signal must wake the sleep, not wait for
# the next timer (up to a minute away).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
command -v Xvfb >/dev/null || exit 77
start_server
write_registration register.txt
run_game register register.txt "$SERVER_URL"
display=""
for n in $(seq 170 230); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 800x1100x24 -nolisten tcp > xvfb.log 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; cleanup' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
for sig in TERM INT HUP; do
  SDL_AUDIODRIVER=dummy DISPLAY=$display "$GAME" --data-dir "$WORK/data" --server "$SERVER_URL" > "quit-$sig.log" 2>&1 &
  game_pid=$!
  # Past the opening's start: by then the loop sleeps between frames whenever nothing moves.
  sleep 4
  kill -"$sig" "$game_pid"
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then
    kill -KILL "$game_pid"
    fail "SIG$sig did not end the game within 5 s"
  fi
  wait "$game_pid" || fail "SIG$sig: the game exited $?: $(tail -3 "quit-$sig.log")"
  game_pid=""
  [ -s "$WORK/data/UserDefault.txt" ] || fail "SIG$sig: the store is gone"
done
echo "e2e: quit signals end the window at once"
