#!/bin/sh
# The stand-in server under attack, measured in one run on loopback (bounded in count and
# time). Prints, for a read endpoint (RANKING) and a write endpoint (CLEAR, a durable commit):
#   - requests per second at 1, 16 and 64 connections, beside the HTTP library's bare server
#     (quorvel-http-baseline) measured in the same run, and their ratio;
#   - the same at 16 connections while one client floods the Parlo login with wrong
#     passwords, and while guesses from many loopback addresses keep the password check busy
#     (goal: at least 80 % of the undisturbed rate, measured just before);
#   - the same while 100 connections trickle header lines (goal: every normal request
#     answered within one second: the slowest is printed);
#   - the server's peak memory (VmHWM) before and after clients send 200 MB request lines
#     (goal: bounded, a few megabytes more at most).
#
#   bench/server_attack.sh [SECONDS=3] [BUILD_DIR=build/release]
set -eu
secs=${1:-3}
build=${2:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v wrk >/dev/null || { echo "wrk is missing (scripts/setup installs it)" >&2; exit 2; }

preset=$(basename "$build")
if [ ! -x "$build/bin/quorvel-server" ] || [ ! -x "$build/bin/quorvel-http-baseline" ] ||
    [ ! -x "$build/bin/quorvel-attack" ]; then
    cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j8 --target quorvel-server quorvel-http-baseline \
    quorvel-attack >/dev/null

work=$(mktemp -d)
pids=
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    for p in $pids; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

conf="$build/etc/quorvel.conf"
# start NAME COMMAND...: runs a server, waits for its "listening HOST:PORT" line and leaves
# its port in $port and its process id in $pid.
start() {
    name=$1
    shift
    mkfifo "$work/$name.out"
    "$@" >"$work/$name.out" 2>"$work/$name.log" &
    pid=$!
    pids="$pids $pid"
    read -r first <"$work/$name.out"
    port=${first##*:}
    cat "$work/$name.out" >/dev/null &
}
start server "$build/bin/quorvel-server" --port 0 --db "$work/attack.db" --config "$conf" \
    --seed-demo
server_port=$port
server_pid=$pid
start baseline "$build/bin/quorvel-http-baseline" --port 0
baseline_port=$port

user=$(sed -n 's/^basic_user *= *//p' "$conf")
password=$(sed -n 's/^basic_password *= *//p' "$conf")
auth="Basic $(printf '%s:%s' "$user" "$password" | base64 -w0)"
post_script() {  # FILE PATH BODY
    cat >"$1" <<LUA
wrk.method = "POST"
wrk.path = "$2"
wrk.body = "$3"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.headers["Authorization"] = "$auth"
LUA
}
post_script "$work/read.lua" /common/api/ranking/quorvel.json "game_user_id=100001"
post_script "$work/write.lua" /common/api/clear/quorvel.json "game_user_id=100002&score=1234"
post_script "$work/baseline.lua" /common/api/ranking/quorvel.json "game_user_id=100001"
post_script "$work/flood.lua" /parlo/api/login "user_id=pl_hana&password=wrong-guess"

# rate PORT SCRIPT CONNECTIONS: requests per second, the slowest reply and the failed count.
rate() {
    threads=$3
    [ "$threads" -gt 8 ] && threads=8
    wrk -t "$threads" -c "$3" -d "${secs}s" --timeout 10s -s "$2" "http://127.0.0.1:$1" \
        >"$work/wrk.txt" 2>&1 || true
    rps=$(awk '/^Requests\/sec:/ {print int($2)}' "$work/wrk.txt")
    max=$(awk '$1 == "Latency" {print $4; exit}' "$work/wrk.txt")
    bad=$(awk '/Non-2xx or 3xx responses:/ {print $NF} /Socket errors:/ {print}' "$work/wrk.txt" |
        tr '\n' ' ')
    echo "${rps:-0} ${max:-?} ${bad:-0}"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo "server under attack: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), ${secs}s per measurement"
echo
printf '%-5s %12s %12s %12s %10s %10s\n' conns read/s write/s baseline/s read/base write/base
for c in 1 16 64; do
    set -- $(rate "$server_port" "$work/read.lua" "$c")
    read_rps=$1
    set -- $(rate "$server_port" "$work/write.lua" "$c")
    write_rps=$1
    set -- $(rate "$baseline_port" "$work/baseline.lua" "$c")
    base_rps=$1
    printf '%-5s %12s %12s %12s %10s %10s\n' "$c" "$read_rps" "$write_rps" "$base_rps" \
        "$(ratio "$read_rps" "$base_rps")" "$(ratio "$write_rps" "$base_rps")"
done

echo
# measure_beside LABEL COMMAND: the read and write rates at 16 connections, each right
# after an undisturbed one, while the shell command COMMAND runs in the background (it must
# outlast both).
measure_beside() {
    label=$1
    command=$2
    set -- $(rate "$server_port" "$work/read.lua" 16)
    calm_read=$1
    set -- $(rate "$server_port" "$work/write.lua" 16)
    calm_write=$1
    sh -c "$command" >"$work/beside.txt" 2>&1 &
    beside=$!
    pids="$pids $beside"
    sleep "$settle"
    set -- $(rate "$server_port" "$work/read.lua" 16)
    hit_read=$1
    hit_read_max=$2
    set -- $(rate "$server_port" "$work/write.lua" 16)
    hit_write=$1
    hit_write_max=$2
    wait "$beside" || true
    echo "$label"
    echo "  $(sed 's/^[a-z]*: //' "$work/beside.txt" | tail -1)"
    echo "  read  $hit_read/s = $(ratio "$hit_read" "$calm_read") of $calm_read/s undisturbed, slowest reply $hit_read_max"
    echo "  write $hit_write/s = $(ratio "$hit_write" "$calm_write") of $calm_write/s undisturbed, slowest reply $hit_write_max"
}
flood_for=$((secs * 2 + 2))
settle=1
measure_beside "one client flooding the Parlo login with wrong passwords (goal: >= 0.80):" \
    "wrk -t 1 -c 1 -d ${flood_for}s -s '$work/flood.lua' http://127.0.0.1:$server_port |
        awk '/^Requests\/sec:/ {print \"flood: \" int(\$2) \" wrong logins/s (403, then 429 past the limits)\"}'"
echo
measure_beside "16 clients guessing passwords from 62,500 loopback addresses, past the per-source limit (goal: >= 0.80):" \
    "'$build/bin/quorvel-attack' --port $server_port --guess 16 --seconds $flood_for --auth '$auth'"
echo
# Longer than the server's 10 s deadline for a whole request, so trickling heads are refused
# and reopened while the normal clients are measured.
settle=8
measure_beside "100 slow connections trickling header lines (goal: slowest reply < 1s):" \
    "'$build/bin/quorvel-attack' --port $server_port --slow 100 --seconds $((secs * 2 + 12))"

echo
hwm() { awk '/^VmHWM:/ {print $2 " kB"}' "/proc/$1/status"; }
echo "peak memory of the server after the runs above: $(hwm "$server_pid")"
start fresh "$build/bin/quorvel-server" --port 0 --db "$work/fresh.db" --config "$conf"
fresh_pid=$pid
before=$(hwm "$fresh_pid")
"$build/bin/quorvel-attack" --port "$port" --huge 8 --bytes $((200 * 1024 * 1024)) >"$work/huge.txt"
echo "huge request lines: $(sed 's/^huge: //' "$work/huge.txt")"
echo "  fresh server VmHWM $before before, $(hwm "$fresh_pid") after (goal: a few MB more at most)"
