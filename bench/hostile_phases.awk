# The worst server frame before, during and after an attack, from the server's tick lines
# ("HH:MM:SS.mmm [info] tick: F frames in S s, work p50 A ms, p99 B ms, max C ms, N connections").
# A line covers the S seconds up to its time stamp; it counts for the attack when that span meets
# [t0, t1] (seconds since midnight), else before or after. Used by hostile_load.sh:
#   grep 'tick: ' server.log | awk -v t0=T0 -v t1=T1 -f hostile_phases.awk
function seconds(stamp,   p) { split(stamp, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
/tick: / {
  end = seconds($1)
  for (i = 1; i <= NF; ++i) {
    if ($i == "in") span = $(i + 1)
    if ($i == "max") worst = $(i + 1)
  }
  start = end - span
  phase = end < t0 ? "before" : (start > t1 ? "after" : "during")
  if (!(phase in max) || worst > max[phase]) max[phase] = worst
  lines[phase]++
  if (worst > 50) over[phase]++
}
END {
  split("before during after", order, " ")
  for (k = 1; k <= 3; ++k) {
    p = order[k]
    if (lines[p] == 0) { printf "worst server frame %-6s the attack: no tick line (the server wrote none)\n", p; continue }
    printf "worst server frame %-6s the attack: %.3f ms (%d tick lines, %d with a frame over 50 ms)\n", p, max[p], lines[p], over[p] + 0
  }
}
