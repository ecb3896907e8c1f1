#!/bin/sh
# The demo messenger player's social round, driven by the bot from the program's own start
# against a freshly started stand-in server: she logs in, opens her mailbox, receives all,
# answers the life request, closes the mailbox and gives a friend a life point from the ranking;
# the run then ends on the ranking page. Afterwards every mail from her contacts is opened on
# the server (the one from a stranger stays unshown and unopened), the friend's messenger log
# holds the present with the game's link and icon, and her stored coins, jewels and life points
# are what the receipt showed (plus the life point the answer gave her).
# Usage: social_round.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/hana" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/stand_in_server.sh"
root="http://127.0.0.1:$port/"
export QUORVEL_SERVER_ROOT="$root"

log="$work/hana/log.txt"
QUORVEL_AUTOPLAY_PARLO=pl_hana QUORVEL_AUTOPLAY_STOP=social "$game" --headless --renderer null \
  --autoplay --frames 30000 --seed 1 --now 1798000000 --config "$config" \
  --data-dir "$work/hana" > "$log" 2>&1 ||
  fail "the run exited with an error: $(tail -n 20 "$log")"
grep -q 'communication error' "$log" && fail "communication error: $(tail -n 20 "$log")"
for step in 'ranking: open the mailbox' 'mailbox: receive all' 'mailbox-receipt: OK' \
  'mailbox: answer the life request' 'present-question: OK' 'present-done: OK' 'mailbox: close' \
  'ranking: present a life to a friend' 'ranking: end after the mailbox and the present'; do
  grep -q "^autoplay: $step (frame [0-9]*)$" "$log" || fail "no step \"$step\": $(cat "$log")"
done
tail -n 1 "$log" | grep -q '^autoplay: ranking: end after the mailbox and the present' ||
  fail "the run went on after the end: $(tail -n 5 "$log")"

db="$work/server.db"
id=$(sqlite3 "$db" "SELECT id FROM users WHERE parlo_user_id = 'pl_hana';")
[ -n "$id" ] || fail "no account of hers"
unopened=$(sqlite3 "$db" "SELECT IFNULL(u.parlo_user_id, m.kind) FROM mails m LEFT JOIN users u ON u.id = m.from_user WHERE m.to_user = $id AND m.opened_at IS NULL;")
[ "$unopened" = "pl_tobi" ] || fail "mails left unopened: $unopened"
# Three ordinary presents went back to their senders, and the request was answered.
[ "$(sqlite3 "$db" "SELECT count(*) FROM mails WHERE from_user = $id AND kind = 'present' AND was_present = 2;")" = 3 ] ||
  fail "not three presents sent back"
[ "$(sqlite3 "$db" "SELECT count(*) FROM mails WHERE from_user = $id AND kind = 'present' AND was_present = 1 AND request_id IS NOT NULL;")" = 1 ] ||
  fail "the request was not answered"

friend=$(sqlite3 "$work/hana/save.db" "SELECT parlo_user_id FROM contact_status WHERE present_datetime > 0;")
[ -n "$friend" ] && [ "$(echo "$friend" | wc -l)" = 1 ] || fail "not one friend presented: $friend"
user=$(sed -n 's/^basic_user *= *//p' "$config") password=$(sed -n 's/^basic_password *= *//p' "$config")
messages=$(curl -s -u "$user:$password" -X POST -d "user_id=$friend" "${root}parlo/api/messages")
echo "$messages" | grep -q "\"from\":\"pl_hana\",\"to\":\"$friend\",\"kind\":\"present\"" ||
  fail "no present in $friend's messages: $messages"
echo "$messages" | grep -q '"url_parameter":"quorvel://x-callback-url/1.0/acceptTranslation","image_url":"'"${root}"'static/icon.png"' ||
  fail "the present does not carry the game's link and icon: $messages"

receipt=$(grep '^autoplay: receipt:' "$log" | head -n 1)
[ -n "$receipt" ] || fail "no receipt shown"
shown() { echo "$receipt" | sed -n "s/.*\[$1を受け取りました。 ×\([0-9]*\)\].*/\1/p"; }
settled() { sed -n "s/.*\"$1\":{\"int\":\([0-9]*\)}.*/\1/p" "$work/hana/settings.json"; }
# What the receipt showed is what the server's opened mails hold.
[ "$(shown ライフ)" = "$(sqlite3 "$db" "SELECT sum(number) FROM mails WHERE to_user = $id AND item_id = 2 AND kind IN ('present', 'advertising') AND opened_at IS NOT NULL;")" ] ||
  fail "life points shown are not the server's: $receipt"
[ "$(shown コイン)" = "$(sqlite3 "$db" "SELECT sum(number) FROM mails WHERE to_user = $id AND item_id = 0 AND opened_at IS NOT NULL;")" ] ||
  fail "coins shown are not the server's: $receipt"
[ "$(shown ロイヤル)" = "$(sqlite3 "$db" "SELECT sum(number) FROM mails WHERE to_user = $id AND item_id = 1 AND opened_at IS NOT NULL;")" ] ||
  fail "jewels shown are not the server's: $receipt"
profile() { echo "$receipt" | sed -n "s/.* $1 \([0-9]*\).*/\1/p"; }
[ "$(settled userCoins)" = "$(profile coins)" ] || fail "coins stored $(settled userCoins): $receipt"
[ "$(settled userJewels)" = "$(profile jewels)" ] || fail "jewels stored $(settled userJewels): $receipt"
[ "$(settled userLifePoints)" = "$(($(profile points) + 1))" ] ||
  fail "life points stored $(settled userLifePoints), not the receipt's and the answer's: $receipt"
[ "$(sqlite3 "$db" "SELECT count(*) FROM heart_log WHERE user_id = $id AND reason = 'mailbox';")" = 2 ] ||
  fail "not two mailbox life reports"
echo "social round: $receipt; presented $friend"
