#!/usr/bin/env bash
# Hostile load: one dedicated server (fresh data directory, tick lines every second), PLAYERS
# well-behaved players (default 10 of scenario idle) that stay the whole time, then HOSTILE_BOTS
# bots of the hostile scenario for SECONDS seconds (floods, second logins, silent connections,
# names with control characters, every client message out of order, every command in its hostile
# forms, moves into the ground and to the reward spot, random frames), then a quiet spell. Prints
# the server's frame times (the worst frame, the median of the per-second p50 and p99 work times)
# before, during and after the attack, how many of the players were dropped in each part, what
# the hostile bots sent and how much the server logged during the attack. With HOSTILE_BOTS 0 the
# attack is a quiet spell of the same length: the figures to compare with. Time stamps are the
# server's log clock (local time of day): a run across midnight is not measured right.
#   bench/hostile_load.sh BUILD_DIR [HOSTILE_BOTS] [SECONDS] [PLAYERS] [PLAYER_SCENARIO]
#   bench/hostile_load.sh build/release 20 60 100 mixed   # beside 100 busy players
# Goal: no frame over 50 ms, nobody dropped but the attackers. Every process runs under a
# timeout and is killed at the end, whatever happened.
set -euo pipefail
build=${1:?usage: bench/hostile_load.sh BUILD_DIR [HOSTILE_BOTS] [SECONDS] [PLAYERS] [PLAYER_SCENARIO]}
hostiles=${2:-4}
seconds=${3:-30}
players=${4:-10}
scenario=${5:-idle}
before=5   # quiet seconds with the players spawned, before the attack
after=10   # quiet seconds after it
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
[ -n "${HOSTILE_KEEP:-}" ] && trap "echo kept: \$data" EXIT

now() { date +%H:%M:%S.%N | cut -c1-12; }
log_bytes() { stat -c %s "$data/server.log"; }
log_lines() { wc -l < "$data/server.log"; }

# A free port: the server reports a busy one and exits, so try a few.
server=""
for attempt in 1 2 3 4 5; do
  port=$(( 20000 + RANDOM % 20000 ))
  timeout $(( before + seconds + after + 90 )) "$build/voxsand" --dedicated --port "$port" --data-dir "$data/server" \
    --log-level info --set tickStatsInterval=1 2> "$data/server.log" &
  server=$!
  for _ in $(seq 50); do
    grep -q "server listening on UDP port" "$data/server.log" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.2
  done
  if grep -q "server listening on UDP port" "$data/server.log"; then break; fi
  kill -KILL "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
done
[ -n "$server" ] || { echo "no server could be started" >&2; exit 1; }
pids+=("$server")
ulimit -n 4096 2>/dev/null || true

# The players: in their scenario until their duration, which outlasts the attack and the quiet
# spell after it.
idle_duration=$(( before + seconds + after + 5 ))
timeout $(( idle_duration + 60 )) "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$players" --name idle \
  --scenario "$scenario" --duration "$idle_duration" > "$data/idle.jsonl" 2> "$data/idle.err" &
idle=$!
pids+=("$idle")
idle_start=$(now)
for _ in $(seq 300); do
  [ "$(grep -c '"event":"spawned"' "$data/idle.jsonl" || true)" -ge "$players" ] && break
  sleep 0.1
done
sleep 1
ta=$(now)  # the players have arrived
sleep "$before"

t0=$(now); bytes0=$(log_bytes); lines0=$(log_lines)
code=0
if [ "$hostiles" -gt 0 ]; then
  timeout $(( seconds + 20 )) "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$hostiles" --name hostile \
    --scenario hostile --duration "$seconds" > "$data/hostile.jsonl" 2> "$data/hostile.err" &
  hostile=$!
  pids+=("$hostile")
  wait "$hostile" || code=$?
else
  : > "$data/hostile.jsonl"
  sleep "$seconds"
fi
t1=$(now); bytes1=$(log_bytes); lines1=$(log_lines)

sleep "$after"
alive=yes
kill -0 "$server" 2>/dev/null || alive=no
idle_code=0
wait "$idle" || idle_code=$?
kill -TERM "$server" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$server" 2>/dev/null || break; sleep 0.2; done
kill -KILL "$server" 2>/dev/null || true  # a server still stalled 20 s after the stop
server_code=0
wait "$server" || server_code=$?

secs() { echo "$1" | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'; }
s0=$(secs "$t0"); s1=$(secs "$t1"); si=$(secs "$idle_start"); sa=$(secs "$ta")
echo "players: $players of scenario $scenario; hostile bots: $hostiles for $seconds s; exit code $code after $(awk -v a="$s0" -v b="$s1" 'BEGIN { printf "%.1f", b - a }') s"
grep 'tick: ' "$data/server.log" | awk -v ta="$sa" -v t0="$s0" -v t1="$s1" -f "$here/hostile_phases.awk"
# A player's "disconnected" before its duration ended means the server dropped it.
awk -v a="$(awk -v x="$s0" -v y="$si" 'BEGIN { print x - y }')" -v b="$(awk -v x="$s1" -v y="$si" 'BEGIN { print x - y }')" \
    -v end="$idle_duration" -v n="$players" '
  /"event":"disconnected"/ {
    match($0, /"t":[0-9.]+/); t = substr($0, RSTART + 4, RLENGTH - 4) + 0
    if (t >= end) next
    if (t < a) ++before; else if (t <= b) ++during; else ++after
  }
  /"event":"spawned"/ { ++spawned }
  END { printf "players dropped (of %d, %d spawned): %d before, %d during, %d after the attack\n", n, spawned, before, during, after }
' "$data/idle.jsonl"
awk '
  /"event":"attack"/ && /"bytes":/ { match($0, /"bytes":[0-9]+/); sent += substr($0, RSTART + 8, RLENGTH - 8); ++rounds }
  /"event":"attack"/ { match($0, /"kind":"[a-z_]+"/); kinds[substr($0, RSTART + 8, RLENGTH - 9)]++ }
  /"event":"dropped"/ { ++dropped }
  /"event":"summary"/ { match($0, /"bytes_out":[0-9]+/); wire = substr($0, RSTART + 12, RLENGTH - 12) }
  END {
    for (k in kinds) list = list sprintf(" %s %d", k, kinds[k])
    printf "hostile bots sent %.1f MiB of payload in %d rounds (%.1f MiB on the wire after compression); %d dropped lines\n",
      sent / 1048576, rounds, wire / 1048576, dropped
    print "attack lines by kind:" list
  }' "$data/hostile.jsonl"
echo "server log during the attack: $(( lines1 - lines0 )) lines, $(( bytes1 - bytes0 )) bytes"
echo "server still up after the attack: $alive; server exit code $server_code; players' exit code $idle_code"
