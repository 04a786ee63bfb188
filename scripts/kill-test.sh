#!/usr/bin/env bash
# Crash safety: a dedicated server that saves its players and its world every 0.05 s, with bots
# that change their characters and the world (scenarios mine, build, craft, inventory), is killed
# with SIGKILL at a random moment, again and again on the same data folder. After each kill every
# character file and world.bin must parse (voxsand-check), and the next server must accept them:
#   - its log shows a clean load: the world "loaded world" (or no world file yet) and no error
#     line about a save (a file that cannot be read, moved aside, not saved, refused);
#   - no world.bin.corrupt-* appears beside world.bin;
#   - every bot, logging in again with the character it played before the kill, is admitted.
# The kill moment is uniform in [0, --window] seconds after every bot is in and acting.
#
#   scripts/kill-test.sh [--rounds N] [--window S] [--bots-per-scenario K] [--build DIR] [--port P]
#                        [--keep]
#
# Prints one line per round and a JSON verdict line at the end; exit code 0 when every round
# passed, 1 at the first failing round (its data folder and logs are kept and named).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=100
window=3.0
per_scenario=1
build=build/release
port=27777
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --bots-per-scenario) per_scenario=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "kill-test: unknown argument $1" >&2; exit 2 ;;
  esac
done

scenarios=(mine build craft inventory)
work=$(mktemp -d "${TMPDIR:-/tmp}/voxsand-kill-test.XXXXXX")
data=$work/data
server_pid=
bot_pids=()
start_seconds=$SECONDS

stop_bots() {
  local pid
  for pid in "${bot_pids[@]}"; do kill -KILL "$pid" 2> /dev/null || true; done
  for pid in "${bot_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  bot_pids=()
}
cleanup() {
  stop_bots
  if [ -n "$server_pid" ]; then kill -KILL "$server_pid" 2> /dev/null || true; wait "$server_pid" 2> /dev/null || true; fi
  if [ "$keep" = 0 ] && [ -z "${failed:-}" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  failed=1
  echo "kill-test: round $round: $1 (data folder and logs kept in $work)" >&2
  printf '{"rounds":%d,"passed":%d,"failed_round":%d,"reason":"%s","seconds":%d}\n' \
    "$rounds" "$((round - 1))" "$round" "$1" "$((SECONDS - start_seconds))"
  exit 1
}

# Starts the server on the data folder, waits until it listens, and checks that it loaded the
# saves cleanly. $1: the log file.
start_server() {
  local log=$1 waited=0
  "$build/voxsand" --dedicated --port "$port" --data-dir "$data" --log-level info \
    --set playerSaveInterval=0.05 --set worldSaveInterval=0.05 > /dev/null 2> "$log" &
  server_pid=$!
  until grep -q "server listening on UDP port" "$log"; do
    kill -0 "$server_pid" 2> /dev/null || fail "the server did not start: $(tail -n 3 "$log" | tr '"\n' "' ")"
    [ $waited -lt 200 ] || fail "the server did not listen within 10 s"
    sleep 0.05
    waited=$((waited + 1))
  done
  if [ -e "$data/Database/world.bin" ] && ! grep -q "loaded world" "$log"; then fail "world.bin did not load"; fi
  check_log "$log"
}

# Not one error about a save in the log so far: a file that cannot be read, moved aside, not saved.
# After the first round every bot's character has a file (a new character is saved as it is made),
# so a character without one is one the kill lost.
check_log() {
  local log=$1
  if [ "$round" -gt 1 ] && grep -q "couldnt load character data" "$log"; then fail "a character file was lost"; fi
  if grep -E "cannot be read|moved aside|corrupt|not saved|could not be saved|cant load" "$log" > "$work/bad-lines"; then
    fail "the server refused a save: $(head -n 1 "$work/bad-lines" | tr '"' "'")"
  fi
  if compgen -G "$data/Database/world.bin.corrupt-*" > /dev/null; then fail "a world file was moved aside"; fi
}

# Starts the bots of every scenario; each keeps the same character names from round to round.
start_bots() {
  local scenario
  for scenario in "${scenarios[@]}"; do
    "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots "$per_scenario" --name "$scenario" \
      --scenario "$scenario" --duration 600 > "$work/bots-$scenario.jsonl" 2> "$work/bots-$scenario.err" &
    bot_pids+=($!)
  done
}

# Waits until every bot was admitted (login_ok) and its player spawned; a refusal fails the round.
wait_for_bots() {
  local waited=0 scenario ready
  while :; do
    ready=0
    for scenario in "${scenarios[@]}"; do
      if grep -q '"event":"popup"' "$work/bots-$scenario.jsonl"; then
        fail "a $scenario bot was refused: $(grep -m1 '"event":"popup"' "$work/bots-$scenario.jsonl" | tr '"' "'")"
      fi
      ready=$((ready + $(grep -c '"event":"spawned"' "$work/bots-$scenario.jsonl" || true)))
    done
    [ "$ready" -lt $(( ${#scenarios[@]} * per_scenario )) ] || return 0
    [ $waited -lt 600 ] || fail "only $ready bots were in after 30 s"
    sleep 0.05
    waited=$((waited + 1))
  done
}

check_files() {
  if ! "$build/voxsand-check" "$data" > "$work/check.out" 2>&1; then
    fail "a saved file does not parse: $(grep -v '^ok\|^leftover\|^other' "$work/check.out" | head -n 1 | tr '"' "'")"
  fi
}

RANDOM=$$
leftovers=0
for round in $(seq 1 "$rounds"); do
  start_server "$work/server-$round.log"
  start_bots
  wait_for_bots
  check_log "$work/server-$round.log"  # the characters the bots played before were loaded too
  delay=$(awk -v r="$RANDOM" -v w="$window" 'BEGIN { printf "%.3f", r / 32767 * w }')
  sleep "$delay"
  kill -KILL "$server_pid"
  wait "$server_pid" 2> /dev/null || true
  server_pid=
  stop_bots
  check_files
  found=$(grep -c '^leftover' "$work/check.out" || true)
  leftovers=$((leftovers + found))
  echo "round $round/$rounds: killed ${delay} s after the bots were in; $(grep -c '^ok' "$work/check.out") files parse ($(grep -o '^ok world.bin: .*' "$work/check.out" | cut -c4- || echo 'no world.bin')), $found leftover temporary files"
  rm -f "$work/server-$round.log"
done

# The last kill's files, loaded by one more server, with one existing character logging in.
round=$((rounds + 1))
start_server "$work/server-final.log"
# A single bot of a scenario plays as the scenario's name, several as the name and a number.
if [ "$per_scenario" = 1 ]; then name=${scenarios[0]}; else name=${scenarios[0]}0; fi
"$build/voxsand-bots" --connect "127.0.0.1:$port" --name "$name" --scenario login \
  > "$work/final-login.jsonl" 2> /dev/null || true
grep -q '"event":"login_ok"' "$work/final-login.jsonl" || fail "the character did not log in after the last kill"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the last server did not stop cleanly"
server_pid=
round=$rounds
printf '{"rounds":%d,"passed":%d,"leftover_temporary_files":%d,"characters":%d,"seconds":%d}\n' \
  "$rounds" "$rounds" "$leftovers" "$(grep -c '^ok Characters/' "$work/check.out")" "$((SECONDS - start_seconds))"
