#!/bin/sh
# The game from its own start against a freshly started stand-in server, driven by the bot
# through real touches: a clean install goes launch picture, movie, title, guest registration
# and Start, and the scene dump shows the title with Start and LogIn; a second clean install
# logs in with the demo messenger account pl_hana (LogIn, the agreement page, the messenger's
# login page, back to the title) and reaches the menu hand-off as はな with her contacts.
# Usage: title_flows.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/guest" "$work/parlo" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/stand_in_server.sh"
root="http://127.0.0.1:$port/"
export QUORVEL_API_ROOT="${root}common/api/" QUORVEL_PARLO_ROOT="${root}parlo/"
export QUORVEL_PARLO_COOP_URL="${root}parlo/inapp/coop.php?app_id=quorvel"
# These runs are about the title: the bot leaves the menu alone.
export QUORVEL_AUTOPLAY_STOP=menu
setting() { sed -n "s/.*\"$1\":{\"[a-z]*\":\"*\([^\"}]*\)\"*}.*/\1/p" "$2/settings.json"; }

# Guest, from the program's own start.
"$game" --headless --autoplay --frames 1300 --seed 1 --now 1798000000 --config "$config" \
  --data-dir "$work/guest" --dump-scene "$work/guest/dump.txt" --screenshot "$work/guest/out.png" \
  > "$work/guest/log.txt" 2>&1 || fail "guest run exited with an error: $(cat "$work/guest/log.txt")"
log="$work/guest/log.txt"
grep -q 'the opening has finished' "$log" || fail "the opening did not finish"
grep -q '^autoplay: title: guest' "$log" || fail "no guest button pressed"
grep -q '^autoplay: guest-question: OK' "$log" || fail "the guest question was not answered"
grep -q 'the title has finished as ゲスト; leading on to the menu' "$log" || fail "no menu hand-off: $(cat "$log")"
grep -q 'communication error' "$log" && fail "communication error"
dump="$work/guest/dump.txt"
# Start led on to the menu's ranking page.
grep -q '^\[scene\]/GameMenuScene/GameMenuScene_UI/GameMenuScene_rankingPageContainer/.*/TitleText Text .* "今週のランキング"' "$dump" ||
  fail "the run did not end on the menu's ranking page: $(head -n 20 "$dump")"
id=$(setting userID "$work/guest")
[ -n "$id" ] || fail "no user id stored"
[ "$(setting userDisplayName "$work/guest")" = "ゲスト" ] || fail "guest name"
[ "$(setting userImageUrl "$work/guest")" = "defaultProfile.png" ] || fail "guest picture"
[ "$(sqlite3 "$work/guest/save.db" 'SELECT * FROM contacts;')" = "dummyPLID|$id|ゲスト|defaultProfile.png" ] || fail "guest contact row"
[ "$(sqlite3 "$work/guest/save.db" 'SELECT * FROM rankings;')" = "$id|0" ] || fail "guest ranking row"
[ "$(sqlite3 "$work/server.db" "SELECT reason FROM heart_log WHERE user_id = $id;")" = "init" ] || fail "no init life report"

# The title as a registered guest finds it: Start (lowered) and LogIn, no Guest.
cp -r "$work/guest" "$work/guest-title"
"$game" --headless --renderer null --start title --frames 200 --seed 1 --now 1798000000 \
  --config "$config" --data-dir "$work/guest-title" --dump-scene "$work/guest-title/dump.txt" \
  > "$work/guest-title/log.txt" 2>&1 || fail "the guest's title run exited with an error"
dump="$work/guest-title/dump.txt"
grep -q '^\[scene\]/GameTitleScene/GameTitleScene_UI/StartButton Button (320,170) "スタート"' "$dump" || fail "no Start in the dump"
grep -q '^\[scene\]/GameTitleScene/GameTitleScene_UI/LogInButton Button (320,300) "Parloでログイン" enabled$' "$dump" || fail "no LogIn in the dump"
grep -q 'GuestButton' "$dump" && fail "Guest still shown"
dump="$work/guest/dump.txt"

# The same run again gives the same dump.
rm -rf "$work/guest2" && mkdir -p "$work/guest2"
"$game" --headless --autoplay --frames 1300 --seed 1 --now 1798000000 --config "$config" \
  --data-dir "$work/guest2" --dump-scene "$work/guest2/dump.txt" > /dev/null 2>&1 || fail "second guest run"
sed "s/$id/ID/" "$dump" > "$work/a.txt"
sed "s/$(setting userID "$work/guest2")/ID/" "$work/guest2/dump.txt" > "$work/b.txt"
cmp -s "$work/a.txt" "$work/b.txt" || fail "the dump differs between runs: $(diff "$work/a.txt" "$work/b.txt")"

# The messenger login with the demo account.
QUORVEL_AUTOPLAY_PARLO=pl_hana "$game" --headless --autoplay --start title --frames 1200 --seed 1 \
  --config "$config" --data-dir "$work/parlo" --dump-scene "$work/parlo/dump.txt" \
  > "$work/parlo/log.txt" 2>&1 || fail "messenger run exited with an error"
log="$work/parlo/log.txt"
for step in 'title: log in with Parlo' 'webview: agree and log in' 'parlo: log in as pl_hana' 'title: start'; do
  grep -q "^autoplay: $step" "$log" || fail "no step '$step': $(cat "$log")"
done
grep -q 'the title has finished as はな; leading on to the menu' "$log" || fail "no hand-off as はな: $(cat "$log")"
grep -qi 'token' "$log" && fail "the token reached the output"
grep -q 'userToken' "$work/parlo/settings.json" && fail "the token is in the settings file"
[ "$(setting userID "$work/parlo")" = "100001" ] || fail "not hana's account"
[ "$(setting userParloID "$work/parlo")" = "pl_hana" ] || fail "not hana's messenger id"
db="$work/parlo/save.db"
[ "$(sqlite3 "$db" 'SELECT count(*) FROM contacts;')" = "14" ] || fail "contacts: $(sqlite3 "$db" 'SELECT * FROM contacts;')"
[ "$(sqlite3 "$db" "SELECT game_user_id FROM contacts WHERE parlo_user_id = 'pl_obrien';")" = "100005" ] || fail "O'Brien"
installed=$(sqlite3 "$db" 'SELECT parlo_user_id FROM contact_status WHERE install_flg = 1 ORDER BY parlo_user_id;' | tr '\n' ' ')
[ "$installed" = "pl_hachi pl_hana pl_kaede pl_kuma pl_mitsu pl_momo pl_nana pl_obrien pl_riku pl_sora pl_suzu pl_yuzu " ] || fail "installed contacts: $installed"
[ "$(sqlite3 "$db" "SELECT install_flg FROM contact_status WHERE parlo_user_id = 'pl_ren';")" = "0" ] || fail "pl_ren flagged"
[ "$(sqlite3 "$work/server.db" "SELECT last_login_at IS NOT NULL FROM users WHERE parlo_user_id = 'pl_hana';")" = "1" ] || fail "no login on the server"
grep -q 'LogInButton\|GuestButton' "$work/parlo/dump.txt" && fail "LogIn or Guest left on a messenger player's title"
echo "ok: guest $id and はな reached the menu"
