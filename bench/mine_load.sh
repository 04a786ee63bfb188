#!/usr/bin/env bash
# Mine load: one dedicated server (fresh data directory, so a fresh world) and N bots in scenario
# mine from the start area for DURATION seconds: each breaks the voxel ahead of it (holding the
# button, so one hit request per 60 Hz frame while the server counts one hit per 0.25 s), walks
# onto the drop and picks it up. Prints the bots' summary line, the server's tick lines (frame work
# time without the sleep, one line per 10 s, tickStatsInterval) and their medians over the
# intervals in which all N were connected, and how many voxels were mined and items picked up.
#   bench/mine_load.sh [BUILD_DIR] [BOTS] [DURATION]
set -euo pipefail
build=${1:-build/release}
bots=${2:-100}
duration=${3:-60}
interval=10.0
port=$(( 20000 + RANDOM % 20000 ))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

ulimit -n 4096 2>/dev/null || true
"$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level info \
  --set "tickStatsInterval=$interval" 2> "$data/server.log" &
server=$!
sleep 1

code=0
"$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$bots" --name mine --scenario mine \
  --duration "$duration" > "$data/bots.jsonl" 2> "$data/bots.err" || code=$?
kill -TERM "$server"
wait "$server"

echo "bots exit code: $code; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
tail -n 1 "$data/bots.jsonl"
echo "server tick (frame work, per ${interval} s):"
grep -o 'tick: .*' "$data/server.log" || true
grep -o 'tick: .*' "$data/server.log" | awk -v n="$bots" -f "$(dirname "$0")/tick_stats.awk"
# A voxel hit by several bots is reported by each of them: the distinct cells are the voxels broken.
awk -v d="$duration" '
  /"event":"mined"/ {
    ++mined; match($0, /"cell":\[[-0-9,]*\]/); cells[substr($0, RSTART, RLENGTH)] = 1
    match($0, /"bot":[0-9]+/); miners[substr($0, RSTART, RLENGTH)] = 1
  }
  /"event":"picked"/ { match($0, /"added":[0-9]+/); picked += substr($0, RSTART + 8, RLENGTH - 8) }
  END {
    for (c in cells) ++distinct
    for (b in miners) ++bots
    printf "mined: %d events, %d distinct voxels, by %d bots (%.2f voxels/s); picked up: %d items (%.2f/s)\n",
      mined, distinct, bots, distinct / d, picked, picked / d
  }' "$data/bots.jsonl"
echo "bots stderr: $(wc -l < "$data/bots.err") lines"
head -n 5 "$data/bots.err"
