#!/usr/bin/env bash
# A game killed with SIGKILL in the middle of stage 2 keeps the progress of stage 1: the data directory's databases
# pass their integrity check, and the next start reaches the title menu with stage 1 still cleared.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
start_server
write_first_start first.txt
run_game first first.txt "$SERVER_URL"
best=$(app_db "SELECT score FROM user_score WHERE world_no=1 AND area_no=1 AND stage_no=1")
[ -n "$best" ] || fail "no best score of stage 1 after the first start"

# The stage popup's start (17) is pressed once the popup has slid in.
write_later_start second.txt
cat >> second.txt <<'STEPS'
1.6 tap 3
1.7 waitscene StoryMapScene 30
2.5 waitfor 1002 30
2.6 tap 1002
2.7 waitfor 17 30
3.4 tap 17
3.5 waitscene PuzzleScene 30
3.6 play
12.0 dump inplay.json
12.1 sleep 60
STEPS
"$GAME" --headless --data-dir "$WORK/data" --clock "$CLOCK" --server "$SERVER_URL" --script second.txt \
  > second.log 2>&1 &
game_pid=$!
for _ in $(seq 600); do
  [ -s inplay.json ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before stage 2 was under way: $(grep '^grumbo:' second.log)"
  sleep 0.1
done
dump_has inplay.json '"stage": 2'
# Still in play when the kill comes: the dump was written while the stage ran, and the game now stands still.
grep -q '"remainMove": 0' inplay.json && fail "stage 2 had ended before the kill"
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

for db in app.db data.db; do
  [ "$(sqlite3 "$WORK/data/$db" 'PRAGMA integrity_check')" = ok ] || fail "$db is damaged after the kill"
done
[ "$(app_db "SELECT score FROM user_score WHERE world_no=1 AND area_no=1 AND stage_no=1")" = "$best" ] ||
  fail "the best score of stage 1 changed across the kill"
expect_store clear_stage 1

write_later_start third.txt
run_game third third.txt "$SERVER_URL"
dump_has menu.json '"scene": "MenuScene"'
expect_store clear_stage 1
echo "e2e: stage 1 kept across a kill in stage 2"
