#!/usr/bin/env bash
# The real window under a virtual display: a registered player's start goes from the opening through the title menu
# and the story into stage 1, reads its lesson, makes three moves, and each screenshot shows its scene.
here=$(cd "$(dirname "$0")" && pwd)
SHOTCHECK=$4
source "$here/lib.sh"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup installs xvfb)"
start_server
write_registration register.txt
run_game register register.txt "$SERVER_URL"
cat > window.txt <<'STEPS'
0.5 waitscene MovieScene 30
3.0 screenshot movie.png
3.1 tap 2
3.2 waitscene MenuScene 30
4.5 screenshot menu.png
4.6 tap 3
4.7 waitscene StoryScene 30
6.0 screenshot story.png
6.1 tap 6
6.2 waitscene PuzzleScene 30
6.3 waitfor 30 30
6.4 tap 30
6.5 waitfor 30 10
6.6 tap 30
6.7 waitfor 30 10
6.8 tap 30
7.5 play 3
30.0 screenshot stage.png
30.1 dump stage.json
30.2 quit
STEPS
SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 800x1100x24' \
  "$GAME" --data-dir "$WORK/data" --clock "$CLOCK" --server "$SERVER_URL" --script window.txt > window.log 2>&1 ||
  fail "the window run exited $?: $(grep '^grumbo:' window.log | tail -3)"
"$SHOTCHECK" movie.png 40 || fail "the movie shot is nearly blank"
"$SHOTCHECK" menu.png 200 0.1 0.3 0.8 0.4 60 || fail "the menu shot shows no menu"
"$SHOTCHECK" story.png 200 || fail "the story shot is nearly blank"
# The board fills the middle of the window: many colours there.
"$SHOTCHECK" stage.png 300 0.1 0.3 0.8 0.45 150 || fail "the stage shot shows no board"
dump_has stage.json '"scene": "PuzzleScene"'
moves=$(sed -n 's/.*"remainMove": \([0-9-]*\).*/\1/p' stage.json)
[ "$moves" = 17 ] || fail "three moves should leave 17 of stage 1's 20, not $moves"
echo "e2e: the window played into stage 1"
