#!/bin/sh
# Builds, for a cross build, what only this machine can run: the data
# compilers, the asset compiler and the data directory, in a host build at
# HOST_DIR (its tools in HOST_DIR/tools, its data in HOST_DIR/data).
#   tools/host_data.sh HOST_DIR
# tools/web/build.sh and tools/windows/build.sh run it first.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
host=$1
jobs=${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S "$repo" -B "$host" -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_WINDOW=OFF -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
# Only the tools and the data: velmora_data_items, and velmora_data_<folder>
# for each folder of data/ with a CMakeLists.txt.
targets="velmora-assetc velmora-items velmora_data_items"
for list in "$repo"/data/*/CMakeLists.txt; do
  targets="$targets velmora_data_$(basename "$(dirname "$list")")"
done
# shellcheck disable=SC2086
cmake --build "$host" -j"$jobs" --target $targets
