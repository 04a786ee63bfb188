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

source "$(dirname "$0")/scenario_load.sh"
scenario_load mine mine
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
