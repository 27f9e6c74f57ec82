#!/usr/bin/env bash
# Sets up everything Velmora needs on Debian 12, builds it, and then plays it
# (./velmora.sh play), runs the whole test suite (./velmora.sh test), or
# makes the Windows zip and installer (./velmora.sh windows).
# Each stage prints one line; what apt, dpkg and the builds say goes into
# build/setup.log, and a stage that fails prints the log's end and where it
# is. npm's lines and the tests' results show as they come.
set -euo pipefail

cd "$(dirname "$0")"
root=$(pwd)
log=build/setup.log
jobs=${VELMORA_JOBS:-$(nproc)}
export VELMORA_JOBS=$jobs  # tools/web/build.sh takes it too

# What building and playing need.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libgif-dev libcsv-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
)
# What the tests need besides: the real window's end-to-end test, the web page
# and its tests in a real browser, the Debian package's check (man-db: its
# manual pages are shown as man shows them), and Wine for the Windows build's.
test_packages=(
  xvfb xdotool imagemagick
  emscripten chromium nodejs
  tiled clang-format
  dpkg-dev desktop-file-utils appstream file man-db
  wine wine64
)

# What the Windows zip and installer need besides (./velmora.sh windows):
# the mingw-w64 cross compilers, dpkg-source for Debian's source packages,
# NSIS, zip and icotool for the installer's icon.
windows_packages=(
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix dpkg-dev
  nsis zip icoutils
)

# shellcheck source=tools/logged.sh
. "$root/tools/logged.sh"

# A logged command whose own lines (which library, from which source, what
# was made) show too; a failure inside it is shown whole by logged alone.
logged_saying() {
  local first status=0
  first=$(($(wc -l <"$log") + 1))
  logged "$@" || status=$?
  tail -n +"$first" "$log" | grep '^velmora: ' | grep -v "^velmora: '" || true
  return "$status"
}

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      apt=(sudo "${apt[@]}")
      # Asked here, where it shows, and not in the middle of the log.
      sudo -v
    else
      echo "velmora: these Debian packages are missing: ${missing[*]}" >&2
      echo "velmora: run this script as root, or install sudo, or install them yourself with apt-get." >&2
      exit 1
    fi
  fi
  logged "${apt[@]}" update || exit 1
  # How many packages that makes with what they depend on.
  local count
  count=$("${apt[@]}" install -s "${missing[@]}" 2>>"$log" | grep -c '^Inst ' || true)
  say "installing $count Debian packages (log: $log)"
  logged "${apt[@]}" install -y -o Dpkg::Use-Pty=0 "${missing[@]}" || exit 1
}

build() {
  local preset=$1
  shift
  logged cmake --preset "$preset" && logged cmake --build --preset "$preset" -j "$jobs" "$@"
}

# The release build, the web page and its browser driver, and the whole
# suite on them; each step that fails is reported and the rest still run
# where they can.
release_half() {
  local status=0
  say "building the game, its tools and tests (log: $log)"
  build release || return 1
  say "building the web page"
  logged tools/web/build.sh || status=1
  # The driver is checked against this Node.js first, in one line.
  if node tests/browser/node_check.mjs; then
    say "installing the browser driver from the npm registry"
    # npm's own lines, its warnings among them, show as well as go to the log.
    (cd tests/browser && npm ci --no-audit --no-fund) 2>&1 | tee -a "$log" || status=1
  else
    status=1
  fi
  say "building the Windows zip and installer"
  { logged tools/windows/build.sh && logged tools/windows/package.sh; } || status=1
  say "testing the release build, the browser and Wine tests included"
  ctest --preset release -j "$jobs" || status=1
  return "$status"
}

# Everything again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitizer_half() {
  say "building everything under the sanitizers (log: $log)"
  build debug || return 1
  say "testing under the sanitizers"
  ctest --preset debug -j "$jobs" -E '^(browser|windows_wine)$'
}

mkdir -p build
: >"$log"
command=${1:-}
case "$command" in
  play)
    install_missing "${packages[@]}"
    say "building the game (log: $log)"
    # Only what playing needs: the game, the headless runner and the data.
    build release --target velmora_play || exit 1
    say "starting"
    # The game reads its data files from the current directory.
    cd "$root/build/release/data"
    exec "$root/build/release/src/velmora"
    ;;
  test)
    # Some machines carry a Node.js whose own package brings npm along.
    if command -v npm >/dev/null 2>&1; then
      install_missing "${packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
    else
      install_missing "${packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" npm
    fi
    # Both halves run whatever the first gives, so that one failure never
    # hides another.
    release=passed sanitizers=passed
    release_half || release=FAILED
    sanitizer_half || sanitizers=FAILED
    say "release build with the browser and Wine tests: $release"
    say "everything under the sanitizers: $sanitizers"
    [ "$release" = passed ] && [ "$sanitizers" = passed ]
    ;;
  windows)
    install_missing "${packages[@]}" "${windows_packages[@]}"
    say "building the Windows libraries and programs (log: $log)"
    logged_saying tools/windows/build.sh || exit 1
    say "making the zip and the installer"
    logged_saying tools/windows/package.sh || exit 1
    ;;
  *)
    echo "usage: ./velmora.sh play | test | windows" >&2
    exit 2
    ;;
esac
