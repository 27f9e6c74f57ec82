#!/bin/sh
# Builds the web page into BUILD_ROOT/web/site (BUILD_ROOT defaults to the
# repository's build/). The data compilers and the asset compiler cannot run
# as WebAssembly, so a host build in BUILD_ROOT/web-host makes them and the
# data directory first; the web build then takes both from there (the item
# compiler also writes the shops' stock into the game).
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
root=${1:-"$repo/build"}
case $root in /*) ;; *) root="$PWD/$root" ;; esac
host="$root/web-host"
web="$root/web"
jobs=${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

# emscripten's JavaScript tools look for acorn here on Debian.
export NODE_PATH=/usr/share/nodejs

"$repo/tools/host_data.sh" "$host"

cd "$repo"
cmake --preset web -B "$web" \
  "-DVELMORA_ASSETC_EXECUTABLE=$host/tools/assetc/velmora-assetc" \
  "-DVELMORA_ITEMS_EXECUTABLE=$host/tools/itemc/velmora-items" \
  "-DVELMORA_WEB_DATA_DIR=$host/data"
cmake --build "$web" -j"$jobs"
echo "The page is in $web/site; tools/web/serve.sh serves it."
