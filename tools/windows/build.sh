#!/bin/sh
# Builds velmora.exe and velmora-headless.exe into BUILD_ROOT/windows/build
# (BUILD_ROOT defaults to the repository's build/), with their data folder
# beside them in data/. The libraries come from tools/windows/deps.sh; the
# data compilers and the asset compiler run on this machine, so a host build
# in BUILD_ROOT/windows/host makes them and the data directory first (as
# tools/web/build.sh does for the page).
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
root=${1:-"$repo/build"}
case $root in /*) ;; *) root="$PWD/$root" ;; esac
host="$root/windows/host"
windows="$root/windows/build"
jobs=${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

"$repo/tools/windows/deps.sh" "$root"

"$repo/tools/host_data.sh" "$host"

cd "$repo"
cmake --preset windows -B "$windows" \
  "-DVELMORA_WINDOWS_DEPS=$root/windows/deps" \
  "-DVELMORA_ASSETC_EXECUTABLE=$host/tools/assetc/velmora-assetc" \
  "-DVELMORA_ITEMS_EXECUTABLE=$host/tools/itemc/velmora-items" \
  "-DVELMORA_WINDOWS_DATA_DIR=$host/data"
cmake --build "$windows" -j"$jobs"
echo "The Windows programs are in $windows/src, their data in $windows/data."
