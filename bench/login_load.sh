#!/usr/bin/env bash
# Login load: one dedicated server, N bots in scenario login at once. Prints the bots' summary
# line and the server's peak resident memory. maxPlayers is raised to N where N is above 256.
#   bench/login_load.sh [BUILD_DIR] [BOTS]
set -euo pipefail
build=${1:-build/release}
bots=${2:-500}
port=$(( 20000 + RANDOM % 20000 ))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

ulimit -n 4096 2>/dev/null || true
# Room for every bot: the server refuses logins past maxPlayers (256 by default).
players=$(( bots > 256 ? bots : 256 ))
"$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level warn --set maxPlayers="$players" &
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
