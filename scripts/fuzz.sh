#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60) in a clang tree built with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer (build/fuzz, configured on first use; only the
# fuzz targets and their libraries are built).
#
# Each target starts from a copy of its seed corpus in build/fuzz/corpus/NAME, so the new inputs
# it finds stay out of the repository; with --keep they are merged into fuzz/corpus afterwards.
# A finding (crash, leak, hang, sanitizer report) is written to build/fuzz/findings/NAME/ and the
# script exits non-zero once every target has run.
#
# With --parallel every target runs at the same time, one process each (one core each), so a long
# run of SECONDS takes SECONDS in all rather than SECONDS per target.
#
#   scripts/fuzz.sh [--keep] [--parallel] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

keep=false
parallel=false
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=true; shift ;;
    --parallel) parallel=true; shift ;;
    *) break ;;
  esac
done
seconds=${1:-60}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
targets=(net_messages character_file world_file authored_json bridge_calls)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

tree=build/fuzz
cache=()
if command -v ccache >/dev/null; then
  cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$tree/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DVOXSAND_FUZZ=ON -DVOXSAND_SANITIZE=ON -DVOXSAND_TESTS=OFF -DVOXSAND_BENCH=OFF "${cache[@]}"
fi
cmake --build "$tree" -j "$jobs" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

# Runs one target; its output goes to its findings folder, and its status is the fuzzer's.
run_target() {
  local name=$1
  local corpus="$tree/corpus/$name"
  local findings="$tree/findings/$name"
  mkdir -p "$corpus" "$findings"
  for seed in fuzz/corpus/"$name"/*; do
    [ -e "$corpus/${seed##*/}" ] || cp "$seed" "$corpus"/
  done
  "$tree/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$findings/log.txt" 2>&1
}

# Reports one finished target and merges its new inputs when asked to.
report_target() {
  local name=$1 status=$2
  local findings="$tree/findings/$name"
  echo "== $name: ${seconds}s"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name found a failing input; see $findings/log.txt:" >&2
    ls "$findings" >&2
    failed+=("$name")
  fi
  grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$findings/log.txt" || true
  if $keep; then
    "$tree/fuzz/${name}_fuzz" -merge=1 fuzz/corpus/"$name" "$tree/corpus/$name" >>"$findings/log.txt" 2>&1
  fi
}

failed=()
if $parallel; then
  declare -A pids
  for name in "${targets[@]}"; do
    run_target "$name" &
    pids[$name]=$!
  done
  for name in "${targets[@]}"; do
    status=0
    wait "${pids[$name]}" || status=$?
    report_target "$name" "$status"
  done
else
  for name in "${targets[@]}"; do
    status=0
    run_target "$name" || status=$?
    report_target "$name" "$status"
  done
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings"
