#!/usr/bin/env bash
# Compares the benchmarks of two build trees, side by side: each binary runs RUNS times per tree,
# the trees taking turns (so a drift of the machine falls on both), pinned to one core, and the
# median time of each benchmark is printed with the ratio after/before.
#
#   bash bench/compare.sh BEFORE_BUILD AFTER_BUILD [RUNS] [CORE] [BINARY ...]
#   bash bench/compare.sh /tmp/old/build/release build/release 5 3 world_bench replication_bench
#   BENCH_ARGS=--benchmark_filter=Spawn bash bench/compare.sh OLD NEW 9 3 replication_bench
set -euo pipefail
before=$1
after=$2
runs=${3:-5}
core=${4:-2}
shift $(( $# < 4 ? $# : 4 ))
binaries=("$@")
[ ${#binaries[@]} -eq 0 ] && binaries=(world_bench terrain_bench replication_bench player_state_bench)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for binary in "${binaries[@]}"; do
  for run in $(seq "$runs"); do
    for side in before after; do
      tree=$before
      [ "$side" = after ] && tree=$after
      # Console rows: name, time, unit, cpu time, unit, iterations, counters (the CSV form refuses
      # benchmarks whose counters differ).
      # shellcheck disable=SC2086 # BENCH_ARGS is a list of flags
      taskset -c "$core" "$tree/bench/$binary" --benchmark_color=false ${BENCH_ARGS:-} 2>/dev/null |
        awk -v side="$side" '/^BM_/ && $5 ~ /s$/ { print side "," $1 "," $4 "," $5 }' >> "$out/$binary.csv"
    done
  done
  echo "== $binary (median of $runs runs, cpu time)"
  awk -F, '
    { key = $2; unit[key] = $4; n[$1, key]++; v[$1, key, n[$1, key]] = $3; if (!(key in seen)) { seen[key] = 1; order[++count] = key } }
    function median(side, key,    m, i, j, t, a) {
      m = n[side, key]
      for (i = 1; i <= m; i++) a[i] = v[side, key, i]
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
    }
    END {
      printf "%-48s %14s %14s %8s\n", "benchmark", "before", "after", "ratio"
      for (i = 1; i <= count; i++) {
        key = order[i]
        b = median("before", key); a = median("after", key)
        printf "%-48s %11.1f %-2s %11.1f %-2s %8.3f\n", key, b, unit[key], a, unit[key], (b > 0 ? a / b : 0)
      }
    }' "$out/$binary.csv"
done
