#!/bin/sh
# Last week's prize against the stand-in server's demo world, driven by the bot: the demo
# messenger player はな finished second last week. A first short run logs her in on a clean
# install; the device then holds a weekly high score from last week, so the next run opens
# last week's result, claims the prize (1,000 coins, paid once) and closes it. A later run
# shows the result again, and its claim gets nothing. The coins she holds are the coins the
# server was told at that run's login.
# Usage: weekly_prize.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/hana" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/stand_in_server.sh"
root="http://127.0.0.1:$port/"
export QUORVEL_API_ROOT="${root}common/api/" QUORVEL_PARLO_ROOT="${root}parlo/"
export QUORVEL_PARLO_COOP_URL="${root}parlo/inapp/coop.php?app_id=quorvel"
export QUORVEL_AUTOPLAY_STOP=menu QUORVEL_AUTOPLAY_PARLO=pl_hana
data="$work/hana"
setting() { sed -n "s/.*\"$1\":{\"[a-z]*\":\"*\([^\"}]*\)\"*}.*/\1/p" "$data/settings.json"; }
# What this device kept from last week's plays: her weekly high score, the tutorial seen and
# today's campaign notice read (the bot leaves both alone).
played_last_week() {
  sed -i -e 's/"weeklyHighScroe":{"int":[0-9]*}/"weeklyHighScroe":{"int":12000}/' \
    -e 's/"tutorialFinished":{"bool":[a-z]*},//' -e 's/"lastOpenInformation":{"int":[0-9]*},//' \
    -e 's/"values":{/"values":{"tutorialFinished":{"bool":true},"lastOpenInformation":{"int":1798000000},/' \
    "$data/settings.json"
  [ "$(setting weeklyHighScroe)" = 12000 ] || fail "no weekly high score to start from"
}
run() {
  "$game" --headless --renderer null --autoplay --frames "$1" --seed 1 --now 1798000000 \
    --config "$config" --data-dir "$data" > "$data/$2.txt" 2>&1 ||
    fail "run $2 exited with an error: $(tail -n 20 "$data/$2.txt")"
  grep -q 'communication error' "$data/$2.txt" && fail "communication error in run $2"
  return 0
}

run 20000 login
id=$(setting userID)
[ "$id" = 100001 ] || fail "not hana's account: $id"
grep -q '^autoplay: weekly-result' "$data/login.txt" && fail "a result on a clean install"
coins0=$(setting userCoins)

played_last_week
run 20000 claim
log="$data/claim.txt"
for step in 'weekly-result: claim the prize' 'weekly-result: close'; do
  grep -q "^autoplay: $step (frame [0-9]*)$" "$log" || fail "no step \"$step\": $(grep '^autoplay' "$log")"
done
[ "$(sqlite3 "$work/server.db" "SELECT place, amount FROM prize_claims WHERE user_id = $id;")" = "2|1000" ] ||
  fail "the server has not paid second place"
coins1=$(setting userCoins)
[ "$coins1" -eq $((coins0 + 1000)) ] || fail "coins $coins0 -> $coins1, not +1000"

played_last_week
run 20000 again
log="$data/again.txt"
grep -q '^autoplay: weekly-result: claim the prize' "$log" || fail "the result offered no claim again"
grep -q '^autoplay: weekly-result: close' "$log" || fail "the result was not closed"
[ "$(sqlite3 "$work/server.db" "SELECT count(*) FROM prize_claims WHERE user_id = $id;")" = 1 ] ||
  fail "paid twice"
[ "$(setting userCoins)" -eq "$coins1" ] || fail "the second claim credited coins: $(setting userCoins)"
server_coins=$(sqlite3 "$work/server.db" "SELECT coin FROM users WHERE id = $id;")
[ "$server_coins" -eq "$coins1" ] || fail "server $server_coins coins, profile $coins1"
echo "weekly prize: $coins0 -> $coins1 coins, paid once; server agrees"
