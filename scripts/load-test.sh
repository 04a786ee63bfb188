#!/usr/bin/env bash
# Load test: one dedicated server and N bots for DURATION seconds of measurement, then one flat
# JSON object as the last line:
#   tick_p50_ms, tick_p99_ms  medians, over the seconds in which all N were connected, of the per-second frame
#                             work percentiles of the server (its "tick:" log lines, tickStatsInterval=1)
#   tick_max_ms               the longest frame of the measurement
#   cpu_percent, rss_mb       the server process over the measurement (/proc; 100 = one core)
#   bytes_per_client_s        the mean of the bots' bytes in plus out per second ("stats" lines)
#   disconnected              bots not logged in when the measurement started or that lost their
#                             connection before it ended
#   errors                    the bots' "error" events
#
#   scripts/load-test.sh --bots N --duration S [--scenario NAME] [--spread R] [--ramp N_PER_S]
#                        [--build DIR] [--keep DIR]
#
# --spread R: the bots start on a grid over a square of R units (0: all at the server's start
# points). The default gives each bot a square as wide as a player's view (11 chunks of 5 units),
# so no two bots share a chunk at the start. The bots log in once so the server makes their
# characters, the server stops, and voxsand-bots --move-characters puts each at its point.
# --ramp: logins per second over all bots (default 20); the measurement starts once all are in.
# Bots run in processes of at most 50 (one process is one thread), pinned away from the server's
# CPU when the allowed CPUs are three or more. Builds voxsand and voxsand-bots into DIR (default
# build/release) when either is missing. --keep DIR keeps the logs there. Exit code 1 (after the
# object) when a bots process ended with an error, 2 on bad arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bots=""
duration=""
scenario=mixed
spread=""
ramp=20
build=$root/build/release
keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --bots) bots=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --scenario) scenario=$2; shift 2 ;;
    --spread) spread=$2; shift 2 ;;
    --ramp) ramp=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "load-test.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
whole='^[1-9][0-9]*$'
if ! [[ $scenario =~ ^[a-z]+$ ]]; then echo "load-test.sh: bad --scenario $scenario" >&2; exit 2; fi
if ! [[ $bots =~ $whole && $duration =~ $whole && $ramp =~ $whole ]]; then
  echo "usage: load-test.sh --bots N --duration S [--scenario NAME] [--spread R] [--ramp N_PER_S]" \
    "[--build DIR] [--keep DIR] (N, S, N_PER_S whole and positive)" >&2
  exit 2
fi
if [ -z "$spread" ]; then
  side=$(awk -v n="$bots" 'BEGIN { s = int(sqrt(n)); if (s * s < n) ++s; print s }')
  spread=$(( side * 55 ))
fi

if [ ! -x "$build/voxsand" ] || [ ! -x "$build/voxsand-bots" ]; then
  echo "building voxsand and voxsand-bots in $build" >&2
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
  cmake --build "$build" -j "$(nproc)" --target voxsand voxsand-bots >&2
fi

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  out=$(cd "$keep" && pwd)
else
  out=$(mktemp -d)
fi
data=$out/data
rm -rf "$data"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -z "$keep" ]; then rm -rf "$out"; fi
}
trap cleanup EXIT
ulimit -n 8192 2>/dev/null || ulimit -n 4096 2>/dev/null || true

# The CPUs this script may use, one per line.
cpus=$(awk '/^Cpus_allowed_list/ {
  n = split($2, parts, ","); for (i = 1; i <= n; ++i) {
    if (split(parts[i], r, "-") == 2) { for (c = r[1]; c <= r[2]; ++c) print c } else print parts[i] } }' /proc/self/status)
server_pin=()
bots_pin=()
if [ "$(echo "$cpus" | wc -l)" -ge 3 ]; then
  server_pin=(taskset -c "$(echo "$cpus" | head -n 1)")
  bots_pin=(taskset -c "$(echo "$cpus" | tail -n +2 | paste -sd,)")
fi

port=$(( 20000 + RANDOM % 20000 ))
name=load
start_server() {  # $1: log file
  "${server_pin[@]}" "$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level info \
    --set tickStatsInterval=1 2> "$1" &
  server=$!
  pids+=("$server")
  for _ in $(seq 100); do
    if grep -q "server listening on UDP port" "$1"; then return 0; fi
    sleep 0.1
  done
  echo "load-test.sh: the server did not start (see $1)" >&2
  exit 1
}
stop_server() {
  kill -TERM "$server"
  wait "$server" || true
}

if [ "$spread" != 0 ]; then
  start_server "$out/server-first.log"
  "${bots_pin[@]}" "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$bots" --name "$name" \
    --scenario login --ramp 100 --duration $(( bots / 50 + 30 )) > "$out/first-login.jsonl" 2> "$out/first-login.err"
  stop_server
  "$build/voxsand-bots" --move-characters "$data" --spread "$spread" --bots "$bots" --name "$name"
fi

start_server "$out/server.log"
per=50
processes=$(( (bots + per - 1) / per ))
warmup=$(( (bots + ramp - 1) / ramp + 5 ))  # every login in, and the players down on the ground
process_ramp=$(awk -v r="$ramp" -v p="$processes" 'BEGIN { printf "%.3f", r / p }')
bot_pids=()
for (( p = 0; p < processes; ++p )); do
  first=$(( p * per ))
  count=$(( bots - first < per ? bots - first : per ))
  "${bots_pin[@]}" "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$count" --first "$first" \
    --total "$bots" --name "$name" --scenario "$scenario" --ramp "$process_ramp" --stats-interval 1 \
    --duration $(( warmup + duration )) > "$out/bots-$p.jsonl" 2> "$out/bots-$p.err" &
  bot_pids+=("$!")
  pids+=("$!")
done

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$server/stat"; }
sleep "$warmup"
cpu_start=$(cpu_ticks)
sleep "$duration"
cpu_end=$(cpu_ticks)
rss_kb=$(awk '/^VmRSS/ { print $2 }' "/proc/$server/status")

bots_failed=0
for pid in "${bot_pids[@]}"; do wait "$pid" || bots_failed=$(( bots_failed + 1 )); done
stop_server
echo "logs: $out (kept only with --keep)" >&2

# The measurement: from the end of the warm-up to DURATION seconds later, on each bots process's
# clock (they start together, within a few milliseconds).
t0=$warmup
t1=$(( warmup + duration ))
cat "$out"/bots-*.jsonl | awk -v n="$bots" -v t0="$t0" -v t1="$t1" '
  function field(name,   at) {
    if (!match($0, "\"" name "\":[^,}]*")) return ""
    return substr($0, RSTART + length(name) + 3, RLENGTH - length(name) - 3)
  }
  /"event":"login_ok"/ { if (field("t") + 0 <= t0) in_[field("bot")] = 1 }
  /"event":"error"/ {
    ++errors
    if ($0 ~ /"what":"lost"/ && field("t") + 0 <= t1) lost[field("bot")] = 1
  }
  /"event":"stats"/ {
    t = field("t") + 0
    if (t >= t0 && t <= t1) { sum += field("bytes_in_per_s") + field("bytes_out_per_s"); ++lines }
  }
  END {
    for (b in in_) if (!(b in lost)) ++stayed
    printf "%d %d %.1f\n", n - stayed, errors, lines ? sum / lines : 0
  }' > "$out/bots.figures"
read -r disconnected errors bytes_per_client < "$out/bots.figures"

# The server's seconds with all N connected are the measured ones.
grep -o 'tick: .*' "$out/server.log" | awk -v n="$bots" '
  $NF == "connections" && $(NF-1) == n { p50[++k] = $9; p99[k] = $12; if ($15 > max) max = $15 }
  function median(a, m,   i, j, t) {
    for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
  }
  END { if (k == 0) print "null null null"; else printf "%.3f %.3f %.3f\n", median(p50, k), median(p99, k), max }
' > "$out/tick.figures"
read -r tick_p50 tick_p99 tick_max < "$out/tick.figures"

cpu=$(awk -v a="$cpu_start" -v b="$cpu_end" -v hz="$ticks" -v s="$duration" 'BEGIN { printf "%.1f", (b - a) / hz / s * 100 }')
rss=$(awk -v kb="$rss_kb" 'BEGIN { printf "%.1f", kb / 1024 }')
printf '{"bots":%d,"duration_s":%d,"scenario":"%s","spread":%s,"tick_p50_ms":%s,"tick_p99_ms":%s,"tick_max_ms":%s,"cpu_percent":%s,"rss_mb":%s,"bytes_per_client_s":%s,"disconnected":%d,"errors":%d}\n' \
  "$bots" "$duration" "$scenario" "$spread" "$tick_p50" "$tick_p99" "$tick_max" "$cpu" "$rss" "$bytes_per_client" \
  "$disconnected" "$errors"
if [ "$bots_failed" -gt 0 ]; then
  echo "load-test.sh: $bots_failed bots processes ended with an error (see their .err files)" >&2
  exit 1
fi
