#!/bin/sh
# A clean install's first menu entry opens the tutorial; the bot turns its pages to the last
# and closes it, then turns the music off and on in the settings. A second run on the same
# data folder enters the menu again and the tutorial stays away.
# Usage: tutorial_once.sh QUORVEL QUORVEL_SERVER CONFIG WORK_DIR
set -u
game=$1 server=$2 config=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/stand_in_server.sh"
export QUORVEL_SERVER_ROOT="http://127.0.0.1:$port/"

log="$work/first.txt"
# The run ends by itself after one play, once its score page is closed: the bot waits on the
# screens, so a slow server costs frames, not the result.
QUORVEL_AUTOPLAY_SETTINGS=1 "$game" --headless --renderer null --autoplay --loops 1 --frames 40000 --seed 1 \
  --now 1798000000 --config "$config" --data-dir "$work/data" > "$log" 2>&1 ||
  fail "the first run exited with an error: $(tail -n 20 "$log")"
[ "$(grep -c '^autoplay: tutorial-Page[12]: next (frame [0-9]*)$' "$log")" = 6 ] ||
  fail "not six pages turned: $(cat "$log")"
grep -q '^autoplay: tutorial-Page[12]: close (frame [0-9]*)$' "$log" || fail "the tutorial was not closed"
for step in 'settings: turn the music off' 'settings: turn the music on' 'settings: close'; do
  grep -q "^autoplay: $step (frame [0-9]*)$" "$log" || fail "no step \"$step\": $(cat "$log")"
done
tail -n 1 "$log" | grep -q '^autoplay: ranking: end after 1 plays' || fail "the first run did not end by itself: $(tail -n 5 "$log")"
settings="$work/data/settings.json"
grep -q '"tutorialFinished":{"bool":true}' "$settings" || fail "the tutorial is not marked as seen"
grep -q '"bgmConfig":{"bool":true}' "$settings" || fail "the music is not back on"

# The bot stops at the menu this time: whatever shows there stays, and the scene says what.
# The frame limit leaves the server's replies room on a loaded machine.
log="$work/second.txt"
QUORVEL_AUTOPLAY_STOP=menu "$game" --headless --renderer null --autoplay --frames 8000 --seed 1 \
  --now 1798000600 --config "$config" --data-dir "$work/data" --dump-scene "$work/dump.txt" \
  > "$log" 2>&1 || fail "the second run exited with an error: $(tail -n 20 "$log")"
grep -q 'leading on to the menu' "$log" || fail "the second run did not reach the menu: $(cat "$log")"
grep -q 'GameMenuPage_g00_Ranking' "$work/dump.txt" || fail "no ranking page in the dump"
grep -q '^autoplay: tutorial' "$log" && fail "the tutorial showed again: $(grep '^autoplay' "$log")"
grep -q 'ModalLayer_b00_Tutorial' "$work/dump.txt" && fail "the tutorial showed again"
echo "tutorial once: $(grep -c '^autoplay: tutorial' "$work/first.txt") presses in the first run"
