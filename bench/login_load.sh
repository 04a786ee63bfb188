#!/usr/bin/env bash
# Login load: one dedicated server, N bots in scenario login at once. Prints the bots' summary
# line and the server's peak resident memory.
#   bench/login_load.sh [BUILD_DIR] [BOTS]
set -euo pipefail
build=${1:-build/release}
bots=${2:-500}
port=$(( 20000 + RANDOM % 20000 ))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

ulimit -n 4096 2>/dev/null || true
"$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level warn &
server=$!
sleep 1
code=0
"$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$bots" --name load --duration 60 > "$data/bots.jsonl" || code=$?
peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$server/status")
kill -TERM "$server"
wait "$server"
echo "bots exit code: $code"
tail -n 1 "$data/bots.jsonl"
echo "server peak memory (VmHWM): ${peak_kb} kB"
