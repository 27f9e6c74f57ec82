#!/bin/sh
# Play this map in Velmora: Tiled's command (data/velmora.tiled-project) runs
# this with the map's file. It builds the world from its sources (every map
# compiled and the whole set checked together), then starts the game in its
# window at that map: on the map's `start` object if it has one, else where
# the first exit into it leads.
#
#   tools/tiled/play_map.sh MAP.tmx [velmora options...]
#
# VELMORA_BUILD names another build folder (default build/release);
# VELMORA_PROGRAM another program to start (the tests start velmora-headless).
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$root/build/release}

if [ $# -lt 1 ]; then
  echo "usage: tools/tiled/play_map.sh MAP.tmx [velmora options...]" >&2
  exit 2
fi
map=$1
shift
if [ ! -f "$map" ]; then
  echo "play_map: $map: no such map" >&2
  exit 2
fi
# Only the world's own maps are built into its data folder.
folder=$(cd "$(dirname "$map")" && pwd -P)
if [ "$folder" != "$(cd "$root/data/maps" && pwd -P)" ]; then
  echo "play_map: $map is not one of the world's maps in $root/data/maps" >&2
  exit 2
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset release >/dev/null)
fi
targets="velmora_data_items velmora_data_title velmora_data_maps velmora-mapc"
program=${VELMORA_PROGRAM:-}
if [ -z "$program" ]; then
  targets="$targets velmora"
  program=$build/src/velmora
fi
# A map that does not compile, or a world that fails its checks, stops here
# with the build's messages, naming the file and the object.
# shellcheck disable=SC2086 # the targets are words of our own
cmake --build "$build" --target $targets >&2

start=$("$build/tools/mapc/velmora-mapc" --start-of --items "$root/data/items.csv" "$map")
name=${start%% *}
cell=${start#"$name"}
cell=${cell# }
if [ -n "$cell" ]; then
  exec "$program" --data "$build/data" --map "$name" --at "$cell" "$@"
fi
exec "$program" --data "$build/data" --map "$name" "$@"
