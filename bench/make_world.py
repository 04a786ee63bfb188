#!/usr/bin/env python3
"""Writes a world.bin with COUNT changed cells (seed 1234), for runs that need a big saved world:

    python3 bench/make_world.py COUNT PATH

The cells fill a square of columns around the start, one per column, at heights 40 to 47, with
stone, dirt, wood and air in turn: a world that players have dug through and built on."""
import math
import struct
import sys

if len(sys.argv) != 3 or not sys.argv[1].isdigit():
    sys.exit("usage: make_world.py COUNT PATH")
count = int(sys.argv[1])
tags = [b"VoxelStone", b"VoxelDirt", b"VoxelWood", b"Air"]
side = max(1, math.isqrt(count - 1) + 1) if count else 1
out = bytearray(struct.pack("<ifii", 1234, 0.01, 3, count))
for n in range(count):
    x, z = n % side - side // 2, n // side - side // 2
    tag = tags[(x * 7 + z) % 4]
    out += bytes([len(tag)]) + tag + struct.pack("<iii", x, 40 + (z & 7), z)
with open(sys.argv[2], "wb") as f:
    f.write(out)
