#!/usr/bin/env bash
# A new player's first start, played through the real scenes against the real server: loading, nickname and
# registration, the opening movie skipped, the title menu, the story before stage 1, stage 1 played to its clear,
# result and reward, and the story map with stage 2 opened and its popup shown.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
start_server
write_first_start first.txt
run_game first first.txt "$SERVER_URL"
dump_has menu.json '"scene": "MenuScene"'
dump_has result.json '"scene": "PuzzleScene"'
dump_has map.json '"scene": "StoryMapScene"'
# The stage popup that opened by itself is stage 2's: never played, no best score yet.
dump_has map.json '高分数：0'
grep -q 'POST "/api/create_user.php" 200' access.log || fail "no registration in the access log"
grep -q 'POST "/api/score_upload.php" 200' access.log || fail "no score upload in the access log"
[ "$(app_db "SELECT count(*) FROM user_score WHERE world_no=1 AND area_no=1 AND stage_no=1 AND score>0 AND is_upload=1")" = 1 ] ||
  fail "app.db has no uploaded best score of stage 1: $(app_db 'SELECT * FROM user_score')"
expect_store clear_stage 1
# A clear gives back the life it took; a retried loss (rare deals the greedy player cannot clear) keeps one.
retries=$(grep -c 'autoplay: retry' first.log || true)
expect_store life $((5 - retries))
expect_store name 小猪
[ "$(store_value point)" -gt 0 ] || fail "no first-clear points: point=$(store_value point)"
[ "$(store_value uno)" -gt 0 ] || fail "no user number: uno=$(store_value uno)"
echo "e2e: first start played through"
