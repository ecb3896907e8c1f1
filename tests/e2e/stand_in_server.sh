# Sourced by the end-to-end scripts: starts the stand-in server with the demo world on a free
# loopback port, stops it when the script ends, and sets `port` and `server_pid`. Needs
# `server`, `config`, `work` and a `fail` function from the script that sources it.
"$server" --host 127.0.0.1 --port 0 --db "$work/server.db" --config "$config" --seed-demo > "$work/server.log" 2>&1 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null' EXIT
i=0
while ! grep -q '^listening ' "$work/server.log" 2>/dev/null; do
  i=$((i + 1)); [ $i -gt 100 ] && fail "server did not start"; sleep 0.1
done
port=$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$work/server.log" | head -n 1)
[ -n "$port" ] || fail "no port"
