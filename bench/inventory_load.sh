#!/usr/bin/env bash
# Inventory load: one dedicated server, N bots in scenario inventory (each sends a random inventory
# or toolbar command every 0.25 s) until DURATION seconds after the bots start. Prints the bots'
# summary line, the server's tick lines (frame work time without the sleep, one line per 10 s,
# tickStatsInterval) and their medians over the intervals in which all N were connected, the
# bytes per second per client (ENet bytes the bots received and sent, over DURATION), and the
# server's resident memory with no player and with all N players spawned.
#   bench/inventory_load.sh [BUILD_DIR] [BOTS] [DURATION] [SCENARIO]
# SCENARIO idle gives the memory of N players that do nothing.
set -euo pipefail
build=${1:-build/release}
bots=${2:-200}
duration=${3:-65}
scenario=${4:-inventory}
interval=10.0
port=$(( 20000 + RANDOM % 20000 ))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

status_kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$server/status"; }
spawned() { grep -c '"event":"spawned"' "$data/bots.jsonl" || true; }

ulimit -n 4096 2>/dev/null || true
"$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level info \
  --set "tickStatsInterval=$interval" 2> "$data/server.log" &
server=$!
sleep 1
rss_empty_kb=$(status_kb VmRSS)

code=0
"$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$bots" --name load --scenario "$scenario" \
  --duration "$duration" > "$data/bots.jsonl" &
botsPid=$!
# Memory with every player spawned: two seconds after the last one arrived.
waited=0
while [ "$(spawned)" -lt "$bots" ] && kill -0 "$botsPid" 2>/dev/null && [ "$waited" -lt $(( duration * 5 )) ]; do
  sleep 0.2
  waited=$(( waited + 1 ))
done
players=$(spawned)
sleep 2
rss_full_kb=$(status_kb VmRSS)
wait "$botsPid" || code=$?
peak_kb=$(status_kb VmHWM)
kill -TERM "$server"
wait "$server"

echo "bots exit code: $code"
summary=$(tail -n 1 "$data/bots.jsonl")
echo "$summary"
echo "server tick (frame work, per ${interval} s):"
grep -o 'tick: .*' "$data/server.log" || true
grep -o 'tick: .*' "$data/server.log" | awk -v n="$bots" -f "$(dirname "$0")/tick_stats.awk"
echo "$summary" | awk -v n="$bots" -v d="$duration" '{
    match($0, /"bytes_in":[0-9]+/); bin = substr($0, RSTART + 11, RLENGTH - 11)
    match($0, /"bytes_out":[0-9]+/); bout = substr($0, RSTART + 12, RLENGTH - 12)
    printf "per client: %.0f B/s in, %.0f B/s out (over %s s)\n", bin / n / d, bout / n / d, d
  }'
awk -v e="$rss_empty_kb" -v f="$rss_full_kb" -v p="$players" -v h="$peak_kb" 'BEGIN {
    printf "server memory: VmRSS %d kB with 0 players, %d kB with %d players (%.1f kB per player); peak (VmHWM) %d kB\n",
      e, f, p, (p > 0 ? (f - e) / p : 0), h
  }'
