#!/bin/sh
# The demo messenger player's play against the demo world earns all three after-play
# announcements: a new weekly high score (she has not played this week), a friend overtaken and
# a new level (her first play from level 1). The bot closes each once its buttons are live, in
# the order high score, ranking-up, level-up, and only then the score page beneath them; the
# run ends on her ranking page with no announcement and no dimming left. On the way she shares
# the high score once through Parlo: the share dialog, its question and its notice, then back
# to the announcement, still open.
# Usage: announcements.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/hana" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/stand_in_server.sh"
export QUORVEL_SERVER_ROOT="http://127.0.0.1:$port/"

log="$work/hana/log.txt"
QUORVEL_AUTOPLAY_SHARE=1 QUORVEL_AUTOPLAY_PARLO=pl_hana "$game" --headless --renderer null --autoplay --loops 1 --frames 30000 \
  --seed 1 --now 1798000000 --config "$config" --data-dir "$work/hana" \
  --dump-scene "$work/hana/dump.txt" > "$log" 2>&1 ||
  fail "the run exited with an error: $(tail -n 20 "$log")"
grep -q 'communication error' "$log" && fail "communication error"
grep -q '^play: final score' "$log" || fail "no play: $(tail -n 5 "$log")"

order=$(sed -n 's/^autoplay: \(announcement: close [A-Za-z0-9_]*\|score: close\|ranking: end after 1 plays\) (frame [0-9]*)$/\1/p' "$log" | tr '\n' '|')
want='announcement: close ModalLayer_i03_FullScreenAnimation_HighScore|announcement: close ModalLayer_i04_FullScreenAnimation_RankingUp|announcement: close ModalLayer_i05_FullScreenAnimation_LevelUp|score: close|ranking: end after 1 plays|'
[ "$order" = "$want" ] || fail "not the announcements in order before the score page's close: $order"

shared=$(sed -n 's/^autoplay: \(share[a-z-]*: [A-Za-z]*\|announcement-share: share from [A-Za-z0-9_]*\) (frame [0-9]*)$/\1/p' "$log" | tr '\n' '|')
want='announcement-share: share from ModalLayer_i03_FullScreenAnimation_HighScore|share: Parlo|share-question: OK|share-notice: OK|share: close|'
[ "$shared" = "$want" ] || fail "not one share through Parlo from the high score: $shared"

# Each announcement is closed no sooner than its buttons can take a touch (the high score's
# 1.7 s delay and 0.4 s zoom, 126 frames, after the score page was uncovered at the earliest).
frames=$(sed -n 's/^autoplay: announcement: close .* (frame \([0-9]*\))$/\1/p' "$log" | tr '\n' ' ')
set -- $frames
[ $(($2 - $1)) -ge 126 ] && [ $(($3 - $2)) -ge 126 ] || fail "announcements closed too quickly: $frames"

dump="$work/hana/dump.txt"
grep -q 'FullScreenAnimation' "$dump" && fail "an announcement is still showing: $(grep FullScreenAnimation "$dump" | head -n 3)"
grep -q '^\[scene\]/GameMenuScene/GameMenuScene_UI/BlackFilter ' "$dump" && fail "the menu's dimming stayed"
grep -q 'GameMenuPage_g00_Ranking' "$dump" || fail "the run did not end on the ranking page"
level=$(sed -n 's/.*"userLevel":{"int":\([0-9]*\)}.*/\1/p' "$work/hana/settings.json")
[ "${level:-0}" -ge 2 ] || fail "no level gained: ${level:-none}"
echo "announcements: closed at frames $frames; level $level"
