#!/usr/bin/env bash
# Chat load: one dedicated server (fresh data directory) and N bots in scenario chat, all at the
# start points, so every bot observes every other: each says a random line every 2 to 5 seconds,
# one in four of them a whisper to a player it has seen, and every local line goes to all N.
# Prints the bots' summary line, the server's tick lines (frame work time without the sleep, one
# line per 10 s, tickStatsInterval) and their medians over the intervals in which all N were
# connected, the chat lines sent and received, and the bytes per client per second.
#   bench/chat_load.sh [BUILD_DIR] [BOTS] [DURATION]
# SERVER_CPUS and BOTS_CPUS (taskset lists) pin the two processes when set.
set -euo pipefail
build=${1:-build/release}
bots=${2:-100}
duration=${3:-60}
interval=10.0
port=$(( 20000 + RANDOM % 20000 ))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

source "$(dirname "$0")/scenario_load.sh"
scenario_load chat chat
# A bot hears its own local lines back and sees its own whispers as "whisper_to": those count
# the lines sent; every "local" and "whisper_from" line counts as one received.
awk -v d="$duration" -v n="$bots" '
  /"event":"chat"/ && /"channel":"local"/ {
    ++received
    match($0, /"bot":[0-9]+/); bot = substr($0, RSTART + 6, RLENGTH - 6)
    match($0, /"sender":"[^"]*"/); sender = substr($0, RSTART + 10, RLENGTH - 11)
    if (sender == "chat" bot) ++said
  }
  /"event":"chat"/ && /"channel":"whisper_to"/ { ++whispered }
  /"event":"chat"/ && /"channel":"whisper_from"/ { ++received }
  /"event":"summary"/ { match($0, /"bytes_in":[0-9]+/); bytesIn = substr($0, RSTART + 11, RLENGTH - 11)
                        match($0, /"bytes_out":[0-9]+/); bytesOut = substr($0, RSTART + 12, RLENGTH - 12) }
  END {
    printf "chat: %d local lines and %d whispers said (%.1f lines/s), %d lines received (%.1f per bot per s)\n",
      said, whispered, (said + whispered) / d, received, received / n / d
    printf "traffic per client: %.0f bytes/s in, %.0f bytes/s out (whole run, login included)\n",
      bytesIn / n / d, bytesOut / n / d
  }' "$data/bots.jsonl"
echo "bots stderr: $(wc -l < "$data/bots.err") lines"
head -n 5 "$data/bots.err"
