# The worst server frame while the players arrived, before, during and after an attack, from the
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
  }
  start = end - span
  phase = end < t0 ? (start < ta ? "arrival" : "before") : (start > t1 ? "after" : "during")
  if (!(phase in max) || worst > max[phase]) max[phase] = worst
  lines[phase]++
  if (worst > 50) over[phase]++
}
END {
  split("arrival before during after", order, " ")
  split("while the players arrived|before the attack|during the attack|after the attack", label, "|")
  for (k = 1; k <= 4; ++k) {
    p = order[k]
    if (lines[p] == 0) { printf "worst server frame %-24s: no tick line (the server wrote none)\n", label[k]; continue }
    printf "worst server frame %-24s: %.3f ms (%d tick lines, %d with a frame over 50 ms)\n", label[k], max[p], lines[p], over[p] + 0
  }
}
