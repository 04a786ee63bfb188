#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to voxsand
# (e.g. --host --name Alice). Without a display it runs a dedicated server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target voxsand voxsand-bots
exec ./build/release/voxsand "$@"
