# The server's frame times while the players arrived, before, during and after an attack: the
# worst frame, and the medians of the per-line work p50 and p99, from the
# server's tick lines ("HH:MM:SS.mmm [info] tick: F frames in S s, work p50 A ms, p99 B ms, max C
# ms, N connections"). A line covers the S seconds up to its time stamp; it counts for the attack
# when that span meets [t0, t1] (seconds since midnight), for the arrival when it began before ta
# (the players' spawns cost a frame of their own), else before or after. Used by hostile_load.sh:
#   grep 'tick: ' server.log | awk -v ta=TA -v t0=T0 -v t1=T1 -f hostile_phases.awk
function seconds(stamp,   p) { split(stamp, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
/tick: / {
  end = seconds($1)
  for (i = 1; i <= NF; ++i) {
    if ($i == "in") span = $(i + 1)
    if ($i == "max") worst = $(i + 1)
    if ($i == "p50") p50 = $(i + 1) + 0
    if ($i == "p99") p99 = $(i + 1) + 0
  }
  start = end - span
  phase = end < t0 ? (start < ta ? "arrival" : "before") : (start > t1 ? "after" : "during")
  if (!(phase in max) || worst > max[phase]) max[phase] = worst
  lines[phase]++
  p50s[phase, lines[phase]] = p50
  p99s[phase, lines[phase]] = p99
  if (worst > 50) over[phase]++
}
# The median of the phase's values of one kind (values[phase, 1..n]).
function median(values, phase, n,   i, j, sorted, t) {
  for (i = 1; i <= n; ++i) sorted[i] = values[phase, i]
  for (i = 2; i <= n; ++i) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
  return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
END {
  split("arrival before during after", order, " ")
  split("while the players arrived|before the attack|during the attack|after the attack", label, "|")
  for (k = 1; k <= 4; ++k) {
    p = order[k]
    if (lines[p] == 0) { printf "worst server frame %-24s: no tick line (the server wrote none)\n", label[k]; continue }
    printf "worst server frame %-24s: %.3f ms (%d tick lines, %d with a frame over 50 ms); work p50 %.3f ms, p99 %.3f ms (medians)\n",
      label[k], max[p], lines[p], over[p] + 0, median(p50s, p, lines[p]), median(p99s, p, lines[p])
  }
}
