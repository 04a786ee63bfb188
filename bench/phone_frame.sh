#!/usr/bin/env bash
# The client's frame in the phone configuration (OpenGL ES 3.0, the touch controls on screen) at a
# phone's two common screen sizes: a host with three bots standing beside it, under Xvfb with
# Mesa's software GL, the host pinned to HOST_CPUS and the bots to BOTS_CPUS. Prints the host's
# "render:" lines (draw calls, the client's own work per frame and its parts) for each size.
#   bash bench/phone_frame.sh [BUILD_DIR] [VIEW_RANGE_IN_CHUNKS]
# BUILD_DIR defaults to build/mobile (configured with -DVOXSAND_MOBILE=ON).
set -euo pipefail
build=${1:-build/mobile}
range=${2:-5}
host_cpus=${HOST_CPUS:-0,1}
bots_cpus=${BOTS_CPUS:-4,5}
duration=${DURATION:-22}
display=:${DISPLAY_NUMBER:-86}
port=${PORT:-7861}

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

for size in 1280x720 1920x1080; do
  data=$(mktemp -d)
  DISPLAY=$display SDL_AUDIODRIVER=dummy taskset -c "$host_cpus" "$build/voxsand" --host --name Phone --port "$port" \
    --data-dir "$data" --window "$size" --set renderStatsInterval=5 --set "viewRangeInChunks=$range" \
    > "$data/host.out" 2> "$data/host.log" &
  host=$!
  sleep 2
  taskset -c "$bots_cpus" "$build/voxsand-bots" --connect "127.0.0.1:$port" --bots 3 --scenario idle \
    --duration "$duration" > /dev/null 2>&1 || true
  kill -TERM "$host"
  wait "$host" || true
  echo "== $size, view $range x $range chunks"
  grep -o 'render: [0-9]* frames.*' "$data/host.log" || true
  rm -rf "$data"
done
