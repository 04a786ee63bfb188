# Shared by the load benchmarks that run one dedicated server and N bots of one scenario (source
# it after setting build, bots, duration, interval, port and data): starts the server on a fresh
# data directory, runs the bots until they end, stops the server, and prints the bots' summary
# line, the server's tick lines (frame work time without the sleep, one line per interval,
# tickStatsInterval) and their medians over the intervals in which all N were connected.
# SERVER_CPUS and BOTS_CPUS (taskset lists) pin the two processes when set.
#   scenario_load NAME SCENARIO     the bots' output lands in "$data/bots.jsonl"
pin() { if [ -n "$1" ]; then echo "taskset -c $1"; fi; }

scenario_load() {
  local name=$1 scenario=$2 code=0 server
  ulimit -n 4096 2>/dev/null || true
  $(pin "${SERVER_CPUS:-}") "$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level info \
    --set "tickStatsInterval=$interval" 2> "$data/server.log" &
  server=$!
  sleep 1
  $(pin "${BOTS_CPUS:-}") "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$bots" --name "$name" \
    --scenario "$scenario" --duration "$duration" > "$data/bots.jsonl" 2> "$data/bots.err" || code=$?
  kill -TERM "$server"
  wait "$server"

  echo "bots exit code: $code; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  tail -n 1 "$data/bots.jsonl"
  echo "server tick (frame work, per ${interval} s):"
  grep -o 'tick: .*' "$data/server.log" || true
  grep -o 'tick: .*' "$data/server.log" | awk -v n="$bots" -f "$(dirname "${BASH_SOURCE[0]}")/tick_stats.awk"
}
