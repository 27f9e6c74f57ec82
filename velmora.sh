#!/usr/bin/env bash
# Sets up everything Velmora needs on Debian 12, builds it, and then plays it
# (./velmora.sh play) or runs the whole test suite (./velmora.sh test).
set -euo pipefail

cd "$(dirname "$0")"
root=$(pwd)

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcsv-dev libpugixml-dev
  python3-pil
)

install_missing() {
  local missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "velmora: installing ${missing[*]}"
  local apt=(apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      apt=(sudo apt-get)
    else
      echo "velmora: these Debian packages are missing: ${missing[*]}" >&2
      echo "velmora: run this script as root, or install sudo, or install them yourself with apt-get." >&2
      exit 1
    fi
  fi
  "${apt[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq "${missing[@]}"
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

command=${1:-}
case "$command" in
  play)
    install_missing
    build release
    # The game reads its data files from the current directory.
    cd "$root/build/release/data"
    exec "$root/build/release/src/velmora"
    ;;
  test)
    install_missing
    build release
    ctest --preset release -j "$(nproc)"
    ;;
  *)
    echo "usage: ./velmora.sh play | test" >&2
    exit 2
    ;;
esac
