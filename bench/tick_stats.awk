# The server's tick lines ("tick: F frames in S s, work p50 A ms, p99 B ms, max C ms, N connections")
# of the intervals in which all n bots were connected: the medians of their p50 and p99 and the
# largest max. Used by the load scripts: grep -o 'tick: .*' server.log | awk -v n=BOTS -f tick_stats.awk
$NF == "connections" && $(NF-1) == n {
  p50[++k] = $9; p99[k] = $12; if ($15 > max) max = $15
}
function median(a, m,   i, j, t) {
  for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
}
END {
  if (k == 0) { print "no interval with all " n " connected"; exit }
  printf "tick with %d connected, median of %d intervals: p50 %.3f ms, p99 %.3f ms; max %.3f ms\n", n, k, median(p50, k), median(p99, k), max
}
