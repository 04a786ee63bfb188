#!/usr/bin/env bash
# Soak: one dedicated server with --bots bots (scenario mixed when voxsand-bots offers it, else
# an even split over walk, mine, build, craft and inventory, one process each) for --minutes
# minutes. The server's resident memory (VmRSS) is read at minute 2 and at the end; then the
# server is stopped with SIGTERM while every bot is still in, which must save every character.
#
#   scripts/soak.sh [--minutes M] [--bots N] [--build DIR] [--port P] [--world FILE] [--keep]
#
# --world FILE: the server starts from that world file (bench/make_world.py makes a big one), so
# its periodic saves write all of it.
# Prints a JSON verdict line: the scenario, rss_kb at minute 2 and at the end and the change in
# percent, whether the server crashed (died before the stop, or a stop that did not end with exit
# code 0), how many bot processes died early, how many characters there are and how many were
# saved by the stop (a file written after the stop began that voxsand-check reads), the longest
# server frame after the first minute (tick_max_ms, from its per-second "tick:" lines), and "pass":
# no crash, the memory within 5 % of minute 2, every character saved. Exit code 0 on a pass.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=10
bots=50
build=build/release
port=27778
keep=0
world=
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --bots) bots=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --world) world=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ "$minutes" -le 2 ]; then echo "soak: --minutes must be more than 2 (memory is compared with minute 2)" >&2; exit 2; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/voxsand-soak.XXXXXX")
data=$work/data
server_pid=
bot_pids=()
cleanup() {
  local pid
  for pid in "${bot_pids[@]}"; do kill -KILL "$pid" 2> /dev/null || true; done
  for pid in "${bot_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  if [ -n "$server_pid" ]; then kill -KILL "$server_pid" 2> /dev/null || true; wait "$server_pid" 2> /dev/null || true; fi
  if [ "$keep" = 0 ]; then rm -rf "$work"; else echo "soak: logs and data kept in $work" >&2; fi
}
trap cleanup EXIT
ulimit -n 4096 2> /dev/null || true

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$server_pid/status" 2> /dev/null || echo 0; }

if [ -n "$world" ]; then
  mkdir -p "$data/Database"
  cp "$world" "$data/Database/world.bin"
fi
"$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level info --set tickStatsInterval=1 \
  > /dev/null 2> "$work/server.log" &
server_pid=$!
for _ in $(seq 200); do grep -q "server listening on UDP port" "$work/server.log" && break; sleep 0.05; done

# Every process runs past the end; the stop comes first, with every bot still in.
duration=$((minutes * 60 + 120))
names=()
# names_of NAME COUNT: the character names of one voxsand-bots process.
names_of() { if [ "$2" = 1 ]; then names+=("$1"); else for i in $(seq 0 $(($2 - 1))); do names+=("$1$i"); done; fi; }
if "$build/voxsand-bots" --help 2>&1 | grep -Eq '[{,]mixed[,}]'; then
  scenario=mixed
  "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$bots" --name soak --scenario mixed \
    --duration "$duration" > "$work/bots-mixed.jsonl" 2> "$work/bots-mixed.err" &
  bot_pids+=($!)
  names_of soak "$bots"
else
  parts=(walk mine build craft inventory)
  scenario=$(IFS=+; echo "${parts[*]}")
  for index in "${!parts[@]}"; do
    count=$(( bots / ${#parts[@]} + (index < bots % ${#parts[@]} ? 1 : 0) ))
    [ "$count" -gt 0 ] || continue
    "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$count" --name "soak${parts[$index]}" \
      --scenario "${parts[$index]}" --duration "$duration" > "$work/bots-${parts[$index]}.jsonl" \
      2> "$work/bots-${parts[$index]}.err" &
    bot_pids+=($!)
    names_of "soak${parts[$index]}" "$count"
  done
fi

started=$SECONDS
crashed=false
rss_minute2=0
while [ $((SECONDS - started)) -lt $((minutes * 60)) ]; do
  if ! kill -0 "$server_pid" 2> /dev/null; then crashed=true; break; fi
  if [ "$rss_minute2" = 0 ] && [ $((SECONDS - started)) -ge 120 ]; then rss_minute2=$(rss_kb); fi
  sleep 1
done
rss_end=0
bots_failed=0
if [ "$crashed" = false ]; then
  rss_end=$(rss_kb)
  for pid in "${bot_pids[@]}"; do kill -0 "$pid" 2> /dev/null || bots_failed=$((bots_failed + 1)); done
  touch "$work/stop-began"
  sleep 0.01
  kill -TERM "$server_pid"
  wait "$server_pid" || crashed=true
else
  wait "$server_pid" || true
fi
server_pid=

saved=0
"$build/voxsand-check" "$data" > "$work/check.out" 2>&1 || true
for name in "${names[@]}"; do
  file=$data/Database/Characters/$name
  if [ "$file" -nt "$work/stop-began" ] && grep -qx "ok Characters/$name" "$work/check.out"; then
    saved=$((saved + 1))
  fi
done

# The frames after the first minute (the logins are over) and before the stop (its line is the
# last one): the longest of each second's line.
tick_max=$(grep -o 'tick: .*' "$work/server.log" | awk '{ v[++n] = $15 } END { for (i = 61; i < n; ++i) if (v[i] > max) max = v[i]; printf "%.3f", max }')
change=$(awk -v a="$rss_minute2" -v b="$rss_end" 'BEGIN { if (a > 0) printf "%.2f", (b - a) * 100 / a; else print "null" }')
pass=$(awk -v c="$change" -v crashed="$crashed" -v failed="$bots_failed" -v saved="$saved" -v n="${#names[@]}" \
  'BEGIN { d = c < 0 ? -c : c; print (c != "null" && d <= 5 && crashed == "false" && failed == 0 && saved == n) ? "true" : "false" }')
printf '{"scenario":"%s","minutes":%d,"bots":%d,"rss_kb_minute2":%d,"rss_kb_end":%d,"rss_change_percent":%s,"server_crashed":%s,"bot_processes_failed":%d,"characters":%d,"characters_saved":%d,"tick_max_ms":%s,"pass":%s}\n' \
  "$scenario" "$minutes" "$bots" "$rss_minute2" "$rss_end" "$change" "$crashed" "$bots_failed" "${#names[@]}" "$saved" \
  "$tick_max" "$pass"
[ "$pass" = true ]
