#!/bin/sh
# Bounded load run of the stand-in server on loopback: CLIENTS concurrent clients for SECONDS
# seconds (score submissions mixed with last week's ranking and life reports), then every
# acknowledged score is looked up in the database. Prints requests per second and the error
# count; exits non-zero on any error or missing score.
#
#   bench/server_load.sh [CLIENTS=16] [SECONDS=10] [BUILD_DIR=build/release]
set -eu
clients=${1:-16}
seconds=${2:-10}
build=${3:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ ! -x "$build/bin/quorvel-server" ] || [ ! -x "$build/bin/quorvel-load" ]; then
    preset=$(basename "$build")
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j8 --target quorvel-server quorvel-load >/dev/null
fi

work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkfifo "$work/out"
"$build/bin/quorvel-server" --host 127.0.0.1 --port 0 --db "$work/load.db" --config "$build/etc/quorvel.conf" \
    >"$work/out" 2>"$work/server.log" &
server_pid=$!
exec 3<"$work/out"
read -r first <&3
port=${first##*:}
echo "server: $first (database $work/load.db, WAL, synchronous=FULL)"

"$build/bin/quorvel-load" --port "$port" --clients "$clients" --seconds "$seconds" \
    --config "$build/etc/quorvel.conf" --db "$work/load.db"
