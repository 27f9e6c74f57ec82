#!/usr/bin/env bash
# Sets up everything Velmora needs on Debian 12, builds it, and then plays it
# (./velmora.sh play) or runs the whole test suite (./velmora.sh test).
set -euo pipefail

cd "$(dirname "$0")"
root=$(pwd)

# What building and playing need.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libgif-dev libcsv-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
)
# What the tests need besides: the real window's end-to-end test, the web page
# and its tests in a real browser, the Debian package's check.
test_packages=(
  xvfb xdotool imagemagick
  emscripten chromium nodejs
  tiled clang-format
  dpkg-dev desktop-file-utils appstream file
)

install_missing() {
  local missing=()
  for package in "$@"; do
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
    install_missing "${packages[@]}"
    build release
    # The game reads its data files from the current directory.
    cd "$root/build/release/data"
    exec "$root/build/release/src/velmora"
    ;;
  test)
    # Some machines carry a Node.js whose own package brings npm along.
    if command -v npm >/dev/null 2>&1; then
      install_missing "${packages[@]}" "${test_packages[@]}"
    else
      install_missing "${packages[@]}" "${test_packages[@]}" npm
    fi
    build release
    # The web page, and the browser driver its tests use (from the npm registry).
    tools/web/build.sh >/dev/null
    (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
    ctest --preset release -j "$(nproc)"
    # Everything again under AddressSanitizer and UndefinedBehaviorSanitizer.
    build debug
    ctest --preset debug -j "$(nproc)" -E '^browser$'
    ;;
  *)
    echo "usage: ./velmora.sh play | test" >&2
    exit 2
    ;;
esac
