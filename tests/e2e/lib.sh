# Shared by the end-to-end cases: a game server of our own on an ephemeral port, the game run headless with a
# script, and checks of what the server, app.db and the store hold afterwards. Sourced by each case.
set -euo pipefail

GAME=$1
SERVER=$2
WORK=$3
# The device clock starts at the real time, so the server's time check agrees with it.
CLOCK=$(date +%s)
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"

server_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
}
trap cleanup EXIT

fail() { echo "e2e: $*" >&2; exit 1; }

# Starts grumbo-server on a free port of 127.0.0.1; sets SERVER_URL. The access log is access.log.
start_server() {
  "$SERVER" --listen 127.0.0.1:0 --db "$WORK/server.db" --access-log "$WORK/access.log" > server.out 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    # The server's shell may not have opened server.out yet.
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' server.out 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || fail "the server did not start: $(cat server.out)"
  SERVER_URL="http://127.0.0.1:$port"
}

stop_server() {
  kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

# A server address where nothing listens (the discard port, closed on a test machine).
DOWN_URL="http://127.0.0.1:9"

# run_game NAME SCRIPT URL [more options]: plays the script headless on the data directory data/; the run's
# output is NAME.log; fails with the script's own complaint when a step cannot be played.
run_game() {
  local name=$1 script=$2 url=$3
  shift 3
  "$GAME" --headless --data-dir "$WORK/data" --clock "$CLOCK" --server "$url" --script "$script" "$@" \
    > "$name.log" 2>&1 || fail "$name: the game exited $?: $(grep '^grumbo:' "$name.log" | tail -3)"
}

# store_value KEY: the value stored under KEY, "" when missing.
store_value() { sed -n "s/^$1=//p" "$WORK/data/UserDefault.txt" | tail -1; }

expect_store() { [ "$(store_value "$1")" = "$2" ] || fail "store $1 is '$(store_value "$1")', expected '$2'"; }

# dump_has FILE TEXT: the JSON dump names TEXT (a scene or a label text).
dump_has() { grep -qF -- "$2" "$1" || fail "$1 does not hold $2: $(head -c 400 "$1")"; }

app_db() { sqlite3 "$WORK/data/app.db" "$1"; }

# The steps of a registration: the nickname 小猪 typed into the loading scene's box and sent, up to the opening.
write_registration() {
  cat > "$1" <<'STEPS'
0.5 waitfor 7 60
0.6 tap 7
0.8 text 小猪
1.0 tap 6
1.2 waitscene MovieScene 30
STEPS
}

# The steps of a new player's first start up to the story map after clearing stage 1 (registration with the
# nickname 小猪, the opening skipped, the story before stage 1 skipped, stage 1 played by the greedy player; the
# result's OK (24), then after the result has left (its picture is tag 19 too) a touch on the reward popup (19)).
write_first_start() {
  write_registration "$1"
  cat >> "$1" <<'STEPS'
1.5 tap 2
1.6 waitscene MenuScene 30
2.5 dump menu.json
2.6 tap 3
2.7 waitscene StoryScene 30
3.5 tap 6
3.6 waitscene PuzzleScene 30
3.7 play
3.8 waitfor 24 600
4.0 dump result.json
4.5 tap 24
5.8 waitfor 19 30
6.0 dump reward.json
6.1 tap 19
6.2 waitscene StoryMapScene 60
6.3 waitfor 5 60
7.0 dump map.json
STEPS
}

# The steps of a later start up to the title menu: the opening skipped.
write_later_start() {
  cat > "$1" <<'STEPS'
0.5 waitscene MovieScene 60
0.8 tap 2
0.9 waitscene MenuScene 30
1.5 dump menu.json
STEPS
}
