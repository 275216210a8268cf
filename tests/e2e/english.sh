#!/usr/bin/env bash
# A new player's first start under an English locale, against the real server: the loading scene, registration,
# the opening, the title menu, the story before stage 1, stage 1 with its lessons and result, the story map, and
# from there the book, the shop, the daily game, the options and the settings. Every dump reads English: no
# Chinese character but the nickname's. Before that, the locale variables and --lang choose the first scene's
# language, none of these locales installed.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

cjk='[\x{3000}-\x{30ff}\x{4e00}-\x{9fff}\x{ff00}-\x{ffef}]'
# no_chinese FILE: the dump's texts hold no Chinese once the nickname is taken out.
no_chinese() {
  local texts
  texts=$(grep -o '"texts": \[[^]]*\]' "$1" | sed 's/小猪//g')
  [ -n "$texts" ] || fail "$1 has no texts"
  if LC_ALL=C.UTF-8 grep -P "$cjk" <<<"$texts" >/dev/null; then
    fail "$1 still reads Chinese: $texts"
  fi
  return 0
}

# check_title ID EXPECTED [VAR=VALUE...] GAME [OPTIONS]: the loading scene's title under exactly these variables.
check_title() {
  local id=$1 expected=$2
  shift 2
  rm -rf "$WORK/first-$id" "first-$id.json"
  printf '1.5 dump first-%s.json\n' "$id" > "first-$id.txt"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" --headless --script "first-$id.txt" --server "$DOWN_URL" \
    --data-dir "$WORK/first-$id" > "first-$id.log" 2>&1 || fail "case $id: the game exited $?"
  dump_has "first-$id.json" "$expected"
}
check_title 1 'Choose a nickname' LANG=en_US.UTF-8 "$GAME"
check_title 2 'Choose a nickname' LANG=zh_CN.UTF-8 LANGUAGE=fr:en "$GAME"
check_title 3 '登录昵称' LANG=C LANGUAGE=en "$GAME"
check_title 4 '登录昵称' "$GAME"
check_title 5 'Choose a nickname' LANG=C "$GAME" --lang en
check_title 6 '登录昵称' LANG=en_GB.UTF-8 "$GAME" --lang zh

start_server
write_first_start english.txt
cat >> english.txt <<'STEPS'
7.1 key escape
7.8 tap 27
7.9 waitscene ZukanScene 30
8.0 dump book.json
8.1 key escape
8.2 waitscene StoryMapScene 30
8.3 tap 28
8.4 waitscene ShopScene 30
9.0 dump shop.json
9.1 key escape
9.2 waitscene StoryMapScene 30
9.3 tap 42
9.4 waitscene PigletGameScene 30
11.0 dump daily.json
11.1 key escape
11.8 dump daily-pick.json
11.9 key escape
12.0 waitscene StoryMapScene 30
12.1 tap 29
12.2 waitscene OptionMenuScene 30
12.8 dump options.json
12.9 tap 6
13.0 waitscene SettingScene 30
13.8 dump settings.json
STEPS
export LANG=en_US.UTF-8
run_game english english.txt "$SERVER_URL"
dump_has menu.json 'Choose a mode'
dump_has result.json 'Sapporo Snow Festival'
dump_has map.json 'Best score: 0'
dump_has book.json 'Book'
dump_has daily-pick.json 'Tap 1 pig!'
dump_has settings.json 'Language'
for dump in menu result reward map book shop daily daily-pick options settings; do
  no_chinese "$dump.json"
done
expect_store name 小猪
echo "e2e: a first start read in English"
