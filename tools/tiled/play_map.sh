#!/bin/sh
# Play this map in Velmora: Tiled's command (data/velmora.tiled-project) runs
# this with the map's file. It builds the world from its sources (every map
# compiled and the whole set checked together), then starts the game in its
# window at that map: on the map's `start` object if it has one, else where
# the first exit into it leads. The map being tried may be one no exit leads
# into yet: the check only warns that it is unlinked.
#
#   tools/tiled/play_map.sh MAP.tmx [velmora options...]
#
# Tiled shows every line on standard error as an error, so only faults and
# warnings go there, one line each; the build's own lines go to standard
# output (Tiled's Debug Console).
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
tried=data/maps/$(basename "$map")

# The faults among the build's lines: the data compilers' (each names its
# source first, or itself), and the build files' own refusals, whose text
# CMake indents under a heading.
faults_of() {
  awk '
    /^CMake Error/ { heading = 1; text = ""; next }
    heading && /^  / { sub(/^ +/, ""); text = text (text == "" ? "" : " ") $0; next }
    heading { if (text != "") print text; heading = 0 }
    /^[^[ ].*\.(tmx|tsx|png|csv): / || /^velmora-[a-z]+: / { if (!seen[$0]++) print }
    END { if (heading && text != "") print text }
  ' "$1"
}

# Tiled makes one entry of each read of the pipe: a pause between two lines
# keeps each fault an entry of its own.
tell() {
  first=1
  while IFS= read -r line; do
    [ "$first" = 1 ] || sleep 0.05
    first=0
    printf '%s\n' "$line" >&2
  done <"$1"
}

log=$build/play_map.log
faults=$build/play_map.faults
# Runs a build step with its lines to standard output; when it fails, says
# its faults, or where its lines are when none of them is one.
step() {
  if "$@" >"$log" 2>&1; then
    cat "$log"
    return 0
  fi
  cat "$log"
  faults_of "$log" >"$faults"
  if [ ! -s "$faults" ]; then
    echo "play_map: the build failed (its lines are above, and in $log)" >"$faults"
  fi
  tell "$faults"
  exit 1
}

configure() (cd "$root" && cmake --preset release)
if [ ! -f "$build/CMakeCache.txt" ]; then
  mkdir -p "$build"
  step configure
fi
# Compiled but unchecked: the build's own world check would refuse a map no
# exit leads into, so the check is run here, with that map let off.
targets="velmora_stage_items velmora_stage_title velmora_stage_maps"
program=${VELMORA_PROGRAM:-}
if [ -z "$program" ]; then
  targets="$targets velmora"
  program=$build/src/velmora
fi
# shellcheck disable=SC2086 # the targets are words of our own
step cmake --build "$build" --target $targets

mapc=$build/tools/mapc/velmora-mapc
# Its findings are all faults or warnings, one line each, named by the file.
if ! (cd "$root" && "$mapc" --check-world --trying "$tried" --items data/items.csv data/maps/*.tmx) \
  >"$log" 2>"$faults"; then
  cat "$log"
  tell "$faults"
  exit 1
fi
cat "$log"
tell "$faults"
# Every compiler and the check passed: the data folder takes the world whole.
step cmake -P "$build/data-build/publish_data.cmake"

start=$("$mapc" --start-of --items "$root/data/items.csv" "$map")
name=${start%% *}
cell=${start#"$name"}
cell=${cell# }
if [ -n "$cell" ]; then
  exec "$program" --data "$build/data" --map "$name" --at "$cell" "$@"
fi
exec "$program" --data "$build/data" --map "$name" "$@"
