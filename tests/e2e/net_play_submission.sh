#!/bin/sh
# A whole play against a freshly started stand-in server: the bot plays, the score goes out
# with CLEAR and the server's database then holds it for the player. A second play with the
# server gone ends in the communication error dialog, and nothing stored before is lost:
# the server still holds the first score, the device keeps its high scores and its coins, and
# its level and experience stay those of before the second play, together.
# Usage: net_play_submission.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data" || exit 1
# A failure says why in one line, then shows the tail of the logs written so far.
fail() {
  echo "FAIL: $*"
  for log in "$work/server.log" "$work/first.log" "$work/second.log"; do
    [ -s "$log" ] || continue
    echo "--- last 40 lines of $log ---"
    tail -n 40 "$log"
  done
  exit 1
}

. "$(dirname "$0")/stand_in_server.sh"

# The demo player はな (game user id 100001) plays on this device, at level 2 with 240 of the
# 250 experience that level needs: the first play buys level 3, and the second one earns about
# enough for level 4 (450 more), whose remainder would differ from what level 3 holds.
printf '{"format":1,"values":{"userID":{"string":"100001"},"userLevel":{"int":2},"userEXP":{"int":240},%s}}' \
  '"userCoins":{"int":500},"userJewels":{"int":0},"userLifePoints":{"int":5}' > "$work/data/settings.json"

play() {
  QUORVEL_API_ROOT="http://127.0.0.1:$port/common/api/" QUORVEL_AUTOPLAY_CONTINUE=decline \
    "$game" --headless --renderer null --start play --autoplay --frames 14000 --seed "$1" \
    --config "$config" --data-dir "$work/data" > "$work/$2.log" 2>&1
}
setting() { sed -n "s/.*\"$1\":{\"[a-z]*\":\([-0-9]*\)}.*/\1/p" "$work/data/settings.json"; }

play 5 first || fail "first play exited with an error"
score=$(sed -n 's/^play: final score \([0-9]*\) .*/\1/p' "$work/first.log")
[ -n "$score" ] || fail "first play printed no final score"
stored=$(sqlite3 "$work/server.db" "SELECT score FROM plays WHERE user_id = 100001 ORDER BY id DESC LIMIT 1;")
[ "$stored" = "$score" ] || fail "server holds '$stored' for the player, the play scored $score"
grep -q 'communication error' "$work/first.log" && fail "first play reported a communication error"
coins=$(setting userCoins)
level=$(setting userLevel)
exp=$(setting userEXP)
weekly=$(setting weeklyHighScroe)
best=$(setting allHighScroe)
[ -n "$coins" ] && [ "$coins" -gt 500 ] || fail "the play's coins were not credited ($coins)"
# Any score buys level 3 (10 short of it); no play earns the 450 more that level 4 needs. The
# level and what is left of the experience are credited together.
earned=$(sed -n 's/^play: final score .*, experience \([0-9]*\), .*/\1/p' "$work/first.log")
[ -n "$earned" ] && [ "$earned" -ge 10 ] || fail "first play earned no level-up ($earned)"
want="3 $((240 + earned - 250))"
[ "$level $exp" = "$want" ] || fail "level and experience $level $exp after earning $earned, not $want"

kill $server_pid; wait $server_pid 2>/dev/null
play 6 second || fail "second play exited with an error"
grep -q 'communication error' "$work/second.log" || fail "no communication error dialog"
[ "$(setting userLevel)" = "$level" ] || fail "level changed from $level without a reply"
[ "$(setting userEXP)" = "$exp" ] || fail "experience changed from $exp to $(setting userEXP) without a reply"
[ "$(setting userCoins)" = "$coins" ] || fail "coins changed from $coins to $(setting userCoins) without a reply"
[ "$(setting weeklyHighScroe)" -ge "$weekly" ] || fail "weekly high score lost"
[ "$(setting allHighScroe)" -ge "$best" ] || fail "all-time high score lost"
again=$(sqlite3 "$work/server.db" "SELECT score FROM plays WHERE user_id = 100001 ORDER BY id DESC LIMIT 1;")
[ "$again" = "$score" ] || fail "the server lost the first score"
echo "ok: score $score stored; second play without a server kept coins $coins, level $level, experience $exp"
