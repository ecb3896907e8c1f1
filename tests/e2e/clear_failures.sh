#!/bin/sh
# What the program says when it cannot run, or runs with a broken asset: one line naming the
# folder or file and what is wrong, and the exit status that goes with it.
#   clear_failures.sh CASE PROGRAM ASSET_TREE WORK_DIR
# CASE: missing-assets, moved-binary, no-display, version-and-help, truncated-sheet,
# garbage-layout.
set -u
case_name=$1 program=$2 assets=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data"
log="$work/log.txt"

fail() {
    echo "FAILED ($case_name): $1"
    echo "--- last lines of the program's output:"
    tail -n 20 "$log"
    exit 1
}
# Runs the program with the given arguments, output to the log; sets $status.
run() {
    "$@" > "$log" 2>&1
    status=$?
}
expect_status() {
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}
expect_line() {
    grep -q -- "$1" "$log" || fail "no line matching: $1"
}

case $case_name in
missing-assets)
    run "$program" --headless --frames 5 --assets "$work/nope" --data-dir "$work/data"
    expect_status 1
    expect_line "^quorvel: no asset tree at $work/nope (no such folder)"
    [ "$(wc -l < "$log")" -eq 1 ] || fail "more than the one line"
    mkdir -p "$work/empty"
    run "$program" --headless --frames 5 --assets "$work/empty" --data-dir "$work/data"
    expect_status 1
    expect_line "^quorvel: $work/empty is not an asset tree (fonts/quorvel-round.ttf is missing)"
    ;;
moved-binary)
    # The program under another name with no assets folder beside it: a hard link (the
    # program finds its folder through its own path), a copy only across file systems. A
    # copy is heavy enough to upset the leak checker of programs running beside it.
    mkdir -p "$work/elsewhere/bin"
    ln "$program" "$work/elsewhere/bin/quorvel" 2> /dev/null ||
        cp "$program" "$work/elsewhere/bin/quorvel"
    run "$work/elsewhere/bin/quorvel" --headless --frames 5 --data-dir "$work/data"
    expect_status 1
    expect_line "^quorvel: no asset tree at $work/elsewhere/assets (no such folder)"
    ;;
no-display)
    run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" --frames 5 \
        --data-dir "$work/data"
    expect_status 1
    expect_line "^quorvel: no display to open a window on"
    expect_line "use --headless"
    # Headless still runs there.
    run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" --headless --frames 5 \
        --data-dir "$work/data"
    expect_status 0
    ;;
version-and-help)
    run "$program" --version
    expect_status 0
    expect_line "^quorvel [0-9][0-9.]*$"
    run "$program" --help
    expect_status 0
    for word in "--help" "--version" "--start NAME" "--headless" "--autoplay" " opening" \
        " play" " sheet" " widgets"; do
        expect_line "$word"
    done
    run "$program" --start --headless
    expect_status 2
    expect_line "^quorvel: --start needs a value"
    expect_line "^usage: "
    ;;
truncated-sheet)
    # The play's sheet cut short in a copy of the asset tree (links to the real files but
    # for the broken one): one line naming it, and the play goes on to its last frame.
    cp -rs "$assets" "$work/assets"
    sheet="$work/assets/M/GameMainScene.png"
    rm "$sheet"
    head -c 4000 "$assets/M/GameMainScene.png" > "$sheet"
    run "$program" --headless --start play --frames 120 --seed 1 --assets "$work/assets" \
        --data-dir "$work/data"
    expect_status 0
    expect_line "^quorvel: cannot draw the picture $sheet: the PNG file is cut short after 4000 bytes"
    [ "$(grep -c "cannot draw the picture $sheet" "$log")" -eq 1 ] || fail "said more than once"
    ;;
garbage-layout)
    cp -rs "$assets" "$work/assets"
    layout="$work/assets/csb/Common/LoadingFullScreen.csb"
    rm "$layout"
    printf '{"root": {"kind": "Node", "children": [ garbage' > "$layout"
    run "$program" --headless --start loading --frames 30 --seed 3 --assets "$work/assets" \
        --data-dir "$work/data"
    expect_status 0
    expect_line "^quorvel: cannot read the layout $layout: .*[a-z]"
    ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
exit 0
