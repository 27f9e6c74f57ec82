#!/usr/bin/env bash
# Records the README's two GIFs with the headless runner, which plays the same
# game on a virtual clock, so every run gives the same pictures:
#   docs/images/title.gif    the title screen: the panel rises, the names pulse
#   docs/images/village.gif  a walk through the village, Left Shift held
# Usage: tools/record/make_gifs.sh [BUILD_DIR]   (default build/release)
# Both are subsampled to keep them small: every 4th refresh (17.5 a second),
# three and two seconds long.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
runner=$build/src/velmora-headless
out=$root/docs/images
mkdir -p "$out"

# No keys: the title cycle plays by itself; its title screen starts at refresh 2860.
"$runner" --data "$build/data" --max-refreshes 3070 \
  --gif "$out/title.gif" --gif-step 4 --gif-from 2860 >/dev/null 2>&1 || [ $? -eq 124 ]

# The village walk of the tests: down and nine steps right along the road.
"$runner" --data "$build/data" --keys "$root/tests/app/scripts/village_walk.keys" --max-refreshes 1680 \
  --gif "$out/village.gif" --gif-step 4 --gif-from 1540 >/dev/null 2>&1 || [ $? -eq 124 ]

ls -l "$out/title.gif" "$out/village.gif"
