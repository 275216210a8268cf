#!/usr/bin/env bash
# A first start with the game server down: registration fails and offers a way on, stage 1 is played and its best
# score waits in app.db; a later start with the server up registers the player and the story map uploads it.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
write_first_start first.txt
# No server: the registration's failure offers a way on (tag 10) instead of the movie at once.
sed -i 's/^1.2 waitscene MovieScene 30$/1.2 waitfor 10 30\n1.3 tap 10\n1.4 waitscene MovieScene 30/' first.txt
# On the map the clock check fails too: its explanation (tag 49) comes first, the new stage's popup after it.
sed -i 's/^6.3 waitfor 5 60$/6.3 waitfor 49 60\n6.4 tap 49\n6.5 waitfor 5 60/' first.txt
run_game first first.txt "$DOWN_URL"
dump_has map.json '"scene": "StoryMapScene"'
expect_store clear_stage 1
[ "$(store_value uno)" = "" ] || [ "$(store_value uno)" = 0 ] || fail "a user number without a server: $(store_value uno)"
[ "$(app_db "SELECT is_upload FROM user_score WHERE world_no=1 AND area_no=1 AND stage_no=1")" = 0 ] ||
  fail "stage 1's best should wait for its upload: $(app_db 'SELECT * FROM user_score')"

start_server
write_registration later.txt
cat >> later.txt <<'STEPS'
1.5 tap 2
1.6 waitscene MenuScene 30
2.5 tap 3
2.6 waitscene StoryMapScene 30
5.0 dump map.json
STEPS
run_game later later.txt "$SERVER_URL"
grep -q 'POST "/api/create_user.php" 200' access.log || fail "no registration on the later start"
grep -q 'POST "/api/score_upload.php" 200' access.log || fail "the waiting score was not uploaded"
[ "$(app_db "SELECT is_upload FROM user_score WHERE world_no=1 AND area_no=1 AND stage_no=1")" = 1 ] ||
  fail "stage 1's best is still waiting: $(app_db 'SELECT * FROM user_score')"
echo "e2e: a first start without the server plays, and its score is uploaded later"
