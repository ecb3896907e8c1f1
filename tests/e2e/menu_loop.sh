#!/bin/sh
# The bot's whole round from a clean install against a freshly started stand-in server: the
# title, guest registration, the menu's ranking page, item select, two plays with their score
# pages closed back to the ranking page, and the end of the run after the second play. The
# server then holds both scores and two life points spent for "gameStart".
# Usage: menu_loop.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/guest" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/stand_in_server.sh"
export QUORVEL_SERVER_ROOT="http://127.0.0.1:$port/"

log="$work/guest/log.txt"
"$game" --headless --renderer null --autoplay --loops 2 --frames 40000 --seed 1 --now 1798000000 \
  --config "$config" --data-dir "$work/guest" > "$log" 2>&1 ||
  fail "the run exited with an error: $(tail -n 20 "$log")"
for step in 'title: guest' 'guest-question: OK' 'title: start' 'ranking: play' \
  'item-select: start' 'score: close' 'ranking: end after 2 plays'; do
  grep -q "^autoplay: $step (frame [0-9]*)$" "$log" || fail "no step \"$step\": $(cat "$log")"
done
[ "$(grep -c '^play: final score' "$log")" = 2 ] || fail "not two plays: $(cat "$log")"
[ "$(grep -c '^autoplay: score: close' "$log")" = 2 ] || fail "not two score pages closed"
grep -q 'communication error' "$log" && fail "communication error"
# The run ended by itself, well before the frame limit: the end follows the second close.
tail -n 1 "$log" | grep -q '^autoplay: ranking: end after 2 plays' || fail "the run went on after the end: $(tail -n 5 "$log")"

id=$(sed -n 's/.*"userID":{"[a-z]*":"*\([^"}]*\)"*}.*/\1/p' "$work/guest/settings.json")
[ -n "$id" ] || fail "no user id stored"
scores=$(sed -n 's/^play: final score \([0-9]*\) .*/\1/p' "$log" | sort -n | tr '\n' ' ')
[ "$(sqlite3 "$work/server.db" "SELECT score FROM plays WHERE user_id = $id ORDER BY score;" | tr '\n' ' ')" = "$scores" ] ||
  fail "the server's scores are not the plays': $scores"
[ "$(sqlite3 "$work/server.db" "SELECT count(*) FROM heart_log WHERE user_id = $id AND reason = 'gameStart';")" = 2 ] ||
  fail "not two gameStart reports"

# The demo messenger player: one round, and the run ends on her ranking page with her friends
# in order of their scores, the first three with their crowns.
mkdir -p "$work/hana"
log="$work/hana/log.txt"
QUORVEL_AUTOPLAY_PARLO=pl_hana "$game" --headless --renderer null --autoplay --loops 1 --frames 30000 \
  --seed 1 --now 1798000000 --config "$config" --data-dir "$work/hana" \
  --dump-scene "$work/hana/dump.txt" > "$log" 2>&1 ||
  fail "the messenger player's run exited with an error: $(tail -n 20 "$log")"
grep -q '^autoplay: ranking: end after 1 plays' "$log" || fail "her round did not end: $(tail -n 5 "$log")"
rows="$work/hana/rows.txt"
sed -n 's|.*GameMenuScene_listView/\[0\]/\[\([0-9]*\)\]/ListViewItem_UI/\([A-Za-z]*\) [A-Za-z]* ([0-9,-]*)\( "\([^"]*\)"\)\{0,1\}.*|\1 \2 \4|p' \
  "$work/hana/dump.txt" > "$rows"
[ "$(grep -c ' UserName ' "$rows")" -ge 10 ] || fail "fewer than ten friends ranked: $(cat "$rows")"
for place in 0 1 2; do
  grep -q "^$place RankIcon" "$rows" || fail "no crown on place $((place + 1)): $(cat "$rows")"
done
grep -q '^3 RankIcon' "$rows" && fail "a crown past the third place"
names=$(sed -n 's/^[0-9]* UserName //p' "$rows" | tr '\n' ' ')
echo "$names" | grep -q 'はな' || fail "she is not in her own ranking: $names"
scores=$(sed -n 's/^[0-9]* UserScore //p' "$rows" | tr -d ',')
[ "$(echo "$scores" | sort -rn)" = "$scores" ] || fail "the ranking is not in order of score: $scores"
echo "messenger player ranked: $names"
echo "menu loop: $(grep -c '^autoplay:' "$work/guest/log.txt") steps, ended at $(tail -n 1 "$log" | sed -n 's/.*(frame \([0-9]*\))/\1/p') frames"
