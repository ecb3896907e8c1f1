#!/bin/sh
# The game as a desktop program: installed into a fresh prefix with `cmake --install`, it runs
# from there to a screenshot, its desktop entry validates, its icons are in place, and a start
# with no sound device says so in one line instead of the sound library's own dozen.
#   desktop.sh BUILD_DIR WORK_DIR PNG_CHECK
set -eu
build=$1 work=$2 png_check=$3
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"

fail() {
  echo "desktop: $*" >&2
  [ -f "$work/log" ] && tail -n 20 "$work/log" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
for f in bin/quorvel bin/quorvel-server bin/quorvel-play etc/quorvel.conf \
  share/applications/quorvel.desktop share/icons/hicolor/scalable/apps/quorvel.svg \
  share/icons/hicolor/48x48/apps/quorvel.png share/icons/hicolor/256x256/apps/quorvel.png \
  share/quorvel/assets/icon/quorvel.png share/quorvel/assets/M/Common.plist; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
desktop-file-validate "$prefix/share/applications/quorvel.desktop" || fail "the desktop entry is not valid"

# Run from the prefix with nothing pointing back at the build: the asset tree and the
# configuration are found beside the installed program.
"$prefix/bin/quorvel" --headless --frames 60 --seed 1 --data-dir "$work/data" \
  --screenshot "$work/installed.png" >"$work/log" 2>&1 || fail "the installed game did not run"
"$png_check" "$work/installed.png" 640 960 || fail "the installed game drew no picture"

# No sound device: ALSA's own lines stay out of the player's terminal.
SDL_AUDIODRIVER=alsa "$prefix/bin/quorvel" --headless --frames 150 --data-dir "$work/data" \
  >"$work/log" 2>&1 || fail "the game did not run with the ALSA driver"
if grep -q "^ALSA lib" "$work/log"; then fail "ALSA own lines reached stderr"; fi
grep -q "^no sound device" "$work/log" || grep -q "drawing with" "$work/log" || fail "no start line"
echo "desktop: installed, ran from $prefix, entry valid"
