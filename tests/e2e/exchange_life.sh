#!/bin/sh
# A guest who has spent every life point buys five more with jewels and plays on. A clean
# install registers as a guest and plays one round; the same installation then comes back at
# a high level (so no level-up refills the points during the round) with two points left: the
# bot plays twice, meets the empty-life notice at the third start, exchanges five jewels for
# five points and plays the third round. The server's HEART log then reads the spending, the
# exchange and the next start in order, its count and the profile's agree, and the profile
# holds five jewels fewer.
# Usage: exchange_life.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/guest" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/stand_in_server.sh"
export QUORVEL_SERVER_ROOT="http://127.0.0.1:$port/"
data="$work/guest"
settings="$data/settings.json"

# The first round ends by itself once its play's score page has closed (the server's replies
# take what frames they take; the frame limit is only a ceiling).
"$game" --headless --renderer null --autoplay --loops 1 --frames 30000 --seed 1 \
  --now 1798000000 --config "$config" --data-dir "$data" > "$work/install.txt" 2>&1 ||
  fail "the installation run exited with an error: $(tail -n 20 "$work/install.txt")"
grep -q '^autoplay: ranking: end after 1 plays' "$work/install.txt" ||
  fail "the first round did not end: $(tail -n 5 "$work/install.txt")"
id=$(sed -n 's/.*"userID":{"[a-z]*":"*\([^"}]*\)"*}.*/\1/p' "$settings")
[ -n "$id" ] || fail "no guest registered: $(tail -n 20 "$work/install.txt")"
jewels=$(sed -n 's/.*"userJewels":{"int":\([0-9]*\)}.*/\1/p' "$settings")
[ "$jewels" = 50 ] || fail "a new guest holds $jewels jewels"

# Two points left, the recovery interval just begun (at the next run's start).
sed -i 's/"userLifePointsTimerThresholdDate":{"int":[0-9]*},//; s/"userLevel":{"int":[0-9]*}/"userLevel":{"int":40}/; s/"userLifePoints":{"int":[0-9]*}/"userLifePoints":{"int":2},"userLifePointsTimerThresholdDate":{"int":1798000100}/' "$settings"
grep -q '"userLifePoints":{"int":2},"userLifePointsTimerThresholdDate":{"int":1798000100}' "$settings" ||
  fail "the profile could not be prepared: $(cat "$settings")"
log="$work/log.txt"
"$game" --headless --renderer null --autoplay --loops 3 --frames 60000 --seed 1 --now 1798000100 \
  --config "$config" --data-dir "$data" > "$log" 2>&1 ||
  fail "the run exited with an error: $(tail -n 20 "$log")"
grep -q 'communication error' "$log" && fail "communication error"
for step in 'empty-life: OK' 'life-offer: exchange jewels for life points' 'life-question: OK' \
  'life-result: OK' 'life-offer: close' 'ranking: end after 3 plays'; do
  grep -q "^autoplay: $step (frame [0-9]*)$" "$log" || fail "no step \"$step\": $(grep '^autoplay:' "$log")"
done
[ "$(grep -c '^autoplay: empty-life: OK' "$log")" = 1 ] || fail "the empty-life notice came more than once"
[ "$(grep -c '^play: final score' "$log")" = 3 ] || fail "not three plays: $(grep '^autoplay:' "$log")"
# The notice comes once the second play is over and before the third is played.
at() { grep -n "$1" "$log" | sed -n "${2}s/:.*//p"; }
second=$(at '^play: final score' 2) notice=$(at '^autoplay: empty-life: OK' 1) third=$(at '^play: final score' 3)
[ "$second" -lt "$notice" ] && [ "$notice" -lt "$third" ] ||
  fail "the notice came at line $notice, the plays ended at lines $second and $third"

heart=$(sqlite3 "$work/server.db" "SELECT heart_count || '|' || fluctuation || '|' || reason FROM heart_log WHERE user_id = $id ORDER BY id;" | tr '\n' ' ')
[ "$heart" = "5|5|init -1|4|gameStart -1|1|gameStart -1|0|gameStart 5|5|exchange -1|4|gameStart " ] ||
  fail "the server's life log reads: $heart"
lives=$(sed -n 's/.*"userLifePoints":{"int":\([0-9]*\)}.*/\1/p' "$settings")
[ "$(sqlite3 "$work/server.db" "SELECT heart FROM users WHERE id = $id;")" = "$lives" ] ||
  fail "the server counts $(sqlite3 "$work/server.db" "SELECT heart FROM users WHERE id = $id;") life points, the profile $lives"
[ "$lives" = 4 ] || fail "the profile holds $lives life points"
exchanges=$(sqlite3 "$work/server.db" "SELECT count(*) FROM heart_log WHERE user_id = $id AND reason = 'exchange';")
jewels=$(sed -n 's/.*"userJewels":{"int":\([0-9]*\)}.*/\1/p' "$settings")
[ "$jewels" = $((50 - 5 * exchanges)) ] || fail "$jewels jewels after $exchanges exchanges"
echo "exchange: guest $id, life log $heart, $jewels jewels, ended at $(tail -n 1 "$log" | sed -n 's/.*(frame \([0-9]*\))/\1/p') frames"
