#!/usr/bin/env bash
# The Windows window's pacing under Wine (docs/benchmarks.md, "Pacing on
# Windows, under Wine"): the cross build compiled again with the timing probe
# into BUILD/windows/probe, run on the title sequence on an X server of its
# own with a Wine prefix of its own, and the lateness of its refresh
# boundaries printed as a table row.
#   bench/wine_pacing.sh [BUILD] [SECONDS]
# BUILD is the folder ./velmora.sh windows built into (build/ unless told);
# SECONDS the run's length, 70 unless told (the figures take the first 65).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
root=$(cd "${1:-$repo/build}" && pwd)
seconds=${2:-70}
host="$root/windows/host"
probe="$root/windows/probe"
for tool in wine Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "wine_pacing: no $tool" >&2; exit 2; }
done
[ -x "$host/tools/assetc/velmora-assetc" ] || { echo "wine_pacing: no Windows build in $root (./velmora.sh windows)" >&2; exit 2; }

cd "$repo"
cmake --preset windows -B "$probe" "-DVELMORA_WINDOWS_DEPS=$root/windows/deps" \
  "-DVELMORA_ASSETC_EXECUTABLE=$host/tools/assetc/velmora-assetc" \
  "-DVELMORA_ITEMS_EXECUTABLE=$host/tools/itemc/velmora-items" \
  "-DVELMORA_WINDOWS_DATA_DIR=$host/data" -DCMAKE_CXX_FLAGS=-DVELMORA_PROBE=1 >"$probe.log" 2>&1
cmake --build "$probe" -j"$(nproc)" --target velmora >>"$probe.log" 2>&1

scratch=$(mktemp -d)
# Wine keeps to the scratch folder, as in the Wine test.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CACHE_HOME="$scratch/home/.cache"
mkdir -p "$HOME"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY
for display in $(seq 190 230); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
trap 'wineserver -k 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
wineboot --init >/dev/null 2>&1
cd "$scratch"
VELMORA_PROBE_FILE="Z:${scratch//\//\\}\\probe.csv" wine "$probe/src/velmora.exe" --data "$host/data" --no-record \
  >stdout 2>stderr &
game=$!
sleep "$seconds"
wine taskkill /im velmora.exe >/dev/null 2>&1
wait "$game" || true
python3 - "$scratch/probe.csv" <<'PY'
import statistics, sys
boundaries = [tuple(int(v) for v in line.split(",")[1:]) for line in open(sys.argv[1]) if line.startswith("boundary,")]
kept = [b for b in boundaries if b[1] <= 65e9]
late = sorted((woke - ideal) / 1e6 for _, ideal, woke in kept)
rate = (kept[-1][0] - kept[0][0]) / ((kept[-1][1] - kept[0][1]) / 1e9)
print(f"{len(kept)} boundaries waited for, refreshes {kept[0][0]} to {kept[-1][0]}")
print("| Median lateness | 99th percentile | Worst | Boundaries over 2 ms late | Rate |")
print(f"| {statistics.median(late):.3f} ms | {late[int(len(late) * 0.99)]:.3f} ms | {late[-1]:.1f} ms | "
      f"{sum(1 for x in late if x > 2)} | {rate:.4f} Hz |")
PY
