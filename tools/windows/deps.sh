#!/usr/bin/env bash
# Cross-builds the libraries the Windows programs link (zlib, libpng, giflib
# and SDL2) for x86_64-w64-mingw32, from Debian's own source packages of the
# versions this machine's Linux build uses.
#
#   tools/windows/deps.sh [BUILD_ROOT]     (BUILD_ROOT defaults to build/)
#
# tools/windows/build.sh runs it first, then builds the programs.
# Needs mingw-w64, g++-mingw-w64-x86-64-posix, gcc-mingw-w64-x86-64-posix,
# dpkg-dev, cmake and the Linux build's -dev packages (their versions are the
# ones built). The sources come through apt-get source from the Debian
# archives this machine's apt already uses, with an apt configuration of
# our own in BUILD_ROOT/windows/apt, so nothing on the system changes and
# it runs without root. The libraries go into BUILD_ROOT/windows/deps (what
# cmake/windows-x64.cmake looks in); each is built again only when its
# package version changes. One line a stage; what the builds say goes into
# BUILD_ROOT/windows/deps.log.
#
# When the archive does not serve the installed version's source (a mirror
# without the security archive's sources, or an update since folded into a
# newer one), it builds the newest older Debian revision of the same upstream
# version that the archive has, and says so in its line; with
# VELMORA_WINDOWS_EXACT_SOURCE=1 it stops there instead.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
root=${1:-"$repo/build"}
case $root in /*) ;; *) root="$PWD/$root" ;; esac
out="$root/windows"
log="$out/deps.log"
prefix="$out/deps"
apt_dir="$out/apt"
sources="$out/sources"
jobs=${VELMORA_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "velmora: VELMORA_JOBS is not a number: '$jobs'" >&2; exit 2; }
case ${VELMORA_WINDOWS_EXACT_SOURCE:-0} in
  1) older=0 ;;
  0) older=1 ;;
  *) echo "velmora: VELMORA_WINDOWS_EXACT_SOURCE is 0 or 1, not '${VELMORA_WINDOWS_EXACT_SOURCE}'" >&2; exit 2 ;;
esac
host=x86_64-w64-mingw32
toolchain="$repo/cmake/windows-x64.cmake"
# Raised when a recipe below changes, so that every library is built again.
recipe=1

# shellcheck source=tools/logged.sh
. "$repo/tools/logged.sh"

fail() {
  echo "velmora: $*" >&2
  exit 1
}

# The Linux build's -dev package of each library and Debian's name for its
# source, in the order they are built (libpng needs zlib).
libraries=(zlib libpng giflib sdl2)
declare -A dev_package=([zlib]=zlib1g-dev [libpng]=libpng-dev [giflib]=libgif-dev [sdl2]=libsdl2-dev)

missing=()
for tool in "$host-gcc-posix" "$host-g++-posix" "$host-ar" "$host-ranlib" "$host-windres" dpkg-source cmake make; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || fail "missing ${missing[*]}; install them with: apt-get install mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev cmake make"

# A Debian version: [epoch:]upstream[-revision], nothing else.
valid_version() { [[ $1 =~ ^([0-9]+:)?[0-9][A-Za-z0-9.+~]*(-[A-Za-z0-9.+~]+)?$ ]]; }
valid_name() { [[ $1 =~ ^[a-z0-9][a-z0-9.+-]+$ ]]; }
# The upstream part: no epoch, no Debian revision.
upstream_of() {
  local version=${1#*:}
  echo "${version%-*}"
}

declare -A source_package installed_version
for library in "${libraries[@]}"; do
  package=${dev_package[$library]}
  info=$(dpkg-query -W -f='${Status}\t${source:Package}\t${source:Version}' "$package" 2>/dev/null) ||
    fail "$package is not installed; the Windows libraries are built at the versions the Linux build uses (./velmora.sh play installs them)"
  IFS=$'\t' read -r status name version <<<"$info"
  [ "$status" = "install ok installed" ] || fail "$package is not installed ($status)"
  valid_name "$name" || fail "$package names an odd source package: '$name'"
  valid_version "$version" || fail "$package has an odd version: '$version'"
  source_package[$library]=$name
  installed_version[$library]=$version
done

# A stamp says which source version a library was built from, for which
# installed version, by which recipe. Nothing to do when every stamp is up to
# date (the stamps live in the prefix, so an emptied prefix builds again).
stamp_of() { echo "$prefix/stamps/$1"; }
stamp_text() { printf 'installed %s\nrecipe %s\n' "${installed_version[$1]}" "$recipe"; }
up_to_date() {
  local stamp
  stamp=$(stamp_of "$1")
  [ -f "$stamp" ] && [ "$(sed -n '1,2p' "$stamp")" = "$(stamp_text "$1")" ]
}
built_version() { sed -n 's/^built //p' "$(stamp_of "$1")"; }

todo=()
for library in "${libraries[@]}"; do
  up_to_date "$library" || todo+=("$library")
done
if [ ${#todo[@]} -eq 0 ]; then
  summary=""
  for library in "${libraries[@]}"; do
    built=$(built_version "$library")
    summary+="${summary:+, }${source_package[$library]} $built"
    [ "$built" = "${installed_version[$library]}" ] || summary+=" (installed: ${installed_version[$library]})"
  done
  say "the Windows libraries in $prefix are up to date ($summary); nothing to build"
  exit 0
fi

mkdir -p "$out" "$prefix/stamps" "$sources"
: >"$log"

# The deb-src entries: the machine's own Debian archives (deb.debian.org and
# security.debian.org), their suites and components, taken from its one-line
# lists and its deb822 .sources files. Other archives are left out.
debian_uri() { [[ $1 =~ ^https?://(deb|security)\.debian\.org(/[A-Za-z0-9._~/-]*)?$ ]]; }
valid_word() { [[ $1 =~ ^[A-Za-z0-9][A-Za-z0-9._/-]*$ ]]; }
valid_keyring() { [[ $1 =~ ^/[A-Za-z0-9._/-]+$ ]] && [ -f "$1" ]; }
entries=()
add_entry() { # URI SUITES COMPONENTS KEYRING
  local uri=$1 keyring=$4 suite word options="" suites components
  debian_uri "$uri" || return 0
  read -ra suites <<<"$2"
  read -ra components <<<"$3"
  for word in "${components[@]}"; do
    valid_word "$word" || fail "odd component '$word' in the apt sources of $uri"
  done
  if [ -n "$keyring" ]; then
    valid_keyring "$keyring" || fail "odd keyring '$keyring' in the apt sources of $uri"
    options="[signed-by=$keyring] "
  fi
  for suite in "${suites[@]}"; do
    valid_word "$suite" || fail "odd suite '$suite' in the apt sources of $uri"
    entries+=("deb-src $options$uri $suite ${components[*]}")
  done
}
shopt -s nullglob
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  while read -r type rest; do
    [ "$type" = deb ] || continue
    keyring=""
    if [[ $rest =~ ^\[([^]]*)\][[:space:]]*(.*)$ ]]; then
      read -ra options <<<"${BASH_REMATCH[1]}"
      rest=${BASH_REMATCH[2]}
      for option in "${options[@]}"; do
        case $option in signed-by=*) keyring=${option#signed-by=} ;; esac
      done
    fi
    read -r uri suite components <<<"$rest"
    add_entry "$uri" "$suite" "$components" "$keyring"
  done <"$list"
done
# deb822: one stanza a paragraph; each stanza's fields come out as one line
# of Types, URIs, Suites, Components, Signed-By and Enabled, apart by the
# unit separator (a tab is white space to read, and empty fields would go).
for list in /etc/apt/sources.list.d/*.sources; do
  while IFS=$'\037' read -r types uris suites components keyring enabled; do
    case " $types " in *" deb "*) ;; *) continue ;; esac
    [ "${enabled,,}" = no ] && continue
    read -ra uris <<<"$uris"
    for uri in "${uris[@]}"; do
      add_entry "$uri" "$suites" "$components" "$keyring"
    done
  done < <(awk '
    function flush() {
      if (n) print f["types"] "\037" f["uris"] "\037" f["suites"] "\037" f["components"] "\037" f["signed-by"] "\037" f["enabled"]
      n = 0; split("", f)
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    /^[[:space:]]/ { next }  # continuation lines: an inline key, not a path
    {
      key = tolower($0); sub(/:.*/, "", key)
      value = $0; sub(/^[^:]*:[[:space:]]*/, "", value); sub(/[[:space:]]+$/, "", value)
      f[key] = value; n++
    }
    END { flush() }' "$list")
done
shopt -u nullglob
[ ${#entries[@]} -gt 0 ] || fail "this machine's apt sources name no Debian archive (deb.debian.org or security.debian.org)"

mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
printf '%s\n' "${entries[@]}" | awk '!seen[$0]++' >"$apt_dir/sources.list.new"
apt_options=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
)
# The indexes are fetched again when the entries changed or are a day old.
if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list" ||
  [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 -print -quit)" ]; then
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
  say "reading the source indexes of $(wc -l <"$apt_dir/sources.list") Debian suites (log: $log)"
  logged apt-get "${apt_options[@]}" update || exit 1
else
  rm "$apt_dir/sources.list.new"
fi

# The versions of NAME's source the indexes list with the same upstream
# version as VERSION and older than it, the newest first (in dpkg's order).
candidates() { # NAME VERSION
  local name=$1 wanted=$2 version listed=() i j swap
  while read -r version; do
    valid_version "$version" || continue
    [ "$(upstream_of "$version")" = "$(upstream_of "$wanted")" ] || continue
    dpkg --compare-versions "$version" lt "$wanted" && listed+=("$version")
  done < <(apt-cache "${apt_options[@]}" showsrc "$name" 2>>"$log" | sed -n 's/^Version: //p' | sort -u)
  for ((i = 0; i < ${#listed[@]}; i++)); do
    for ((j = i + 1; j < ${#listed[@]}; j++)); do
      if dpkg --compare-versions "${listed[j]}" gt "${listed[i]}"; then
        swap=${listed[i]} listed[i]=${listed[j]} listed[j]=$swap
      fi
    done
  done
  [ ${#listed[@]} -eq 0 ] || printf '%s\n' "${listed[@]}"
}

# Downloads NAME VERSION's source into $sources, its output in the log;
# apt-get checks it against the archive's signed indexes.
download() { # NAME VERSION
  local dsc="$sources/${1}_${2#*:}.dsc"
  [ -f "$dsc" ] && return 0
  echo "==> apt-get source --download-only $1=$2 ($(date '+%F %T'))" >>"$log"
  (cd "$sources" && apt-get "${apt_options[@]}" source --download-only "$1=$2") >>"$log" 2>&1
}

# The installed version's source, else (when allowed) the newest older
# revision of the same upstream version the archive still serves. Prints the
# version it got.
get_source() { # LIBRARY
  local name=${source_package[$1]} wanted=${installed_version[$1]} version
  if download "$name" "$wanted"; then
    echo "$wanted"
    return 0
  fi
  [ "$older" = 1 ] || return 1
  while read -r version; do
    if download "$name" "$version"; then
      echo "$version"
      return 0
    fi
  done < <(candidates "$name" "$wanted")
  return 1
}

# Unpacks NAME VERSION into $sources (dpkg-source applies Debian's patches)
# and prints the folder's path.
unpack() { # NAME VERSION
  local plain=${2#*:}
  local folder="$sources/$1-$plain"
  rm -rf "$folder"
  logged dpkg-source -x "$sources/${1}_$plain.dsc" "$folder" >&2 || return 1
  echo "$folder"
}

cc="$host-gcc-posix"
cflags="-O2"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

build_zlib() { # FOLDER
  # Static, as the programs link it; zlib's configure knows MinGW from CHOST.
  (cd "$1" && logged env CHOST="$host" CC="$cc" CFLAGS="$cflags" ./configure --static --prefix="$prefix" &&
    logged make -j "$jobs" libz.a && logged make install)
}

build_libpng() { # FOLDER
  # Static, on the zlib above.
  (cd "$1" && logged ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    --disable-tools CC="$cc" CFLAGS="$cflags" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" &&
    logged make -j "$jobs" && logged make install)
}

build_giflib() { # FOLDER
  # Only the static library: its Makefile's shared one is for ELF systems.
  (cd "$1" && logged make -j "$jobs" libgif.a CC="$cc" AR="$host-ar" OFLAGS="$cflags" &&
    logged install -D -m 644 gif_lib.h "$prefix/include/gif_lib.h" &&
    logged install -D -m 644 libgif.a "$prefix/lib/libgif.a")
}

build_sdl2() { # FOLDER
  # A DLL, SDL2.dll, as SDL itself ships on Windows and its licence and
  # dynamic API expect: a player can drop in a newer SDL2.dll. Its C runtime
  # pieces (libgcc, winpthread) go into it, so it needs no other DLL.
  local build="$1/build-windows"
  logged cmake -S "$1" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELMORA_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF &&
    logged cmake --build "$build" -j "$jobs" && logged cmake --install "$build"
}

for library in "${todo[@]}"; do
  name=${source_package[$library]}
  wanted=${installed_version[$library]}
  if ! version=$(get_source "$library"); then
    if [ "$older" = 1 ]; then
      fail "Debian's archive, as this machine reaches it, serves no source of $name $wanted nor of an older revision of it (log: $log)"
    fi
    fail "Debian's archive, as this machine reaches it, serves no source of $name $wanted (log: $log); without VELMORA_WINDOWS_EXACT_SOURCE=1 the newest older revision it has is built"
  fi
  if [ "$version" != "$wanted" ]; then
    say "building $name $version for Windows, the archive having no source of the installed $wanted (log: $log)"
  else
    say "building $name $version for Windows (log: $log)"
  fi
  rm -f "$(stamp_of "$library")"
  folder=$(unpack "$name" "$version") || exit 1
  "build_$library" "$folder" || exit 1
  { stamp_text "$library" && printf 'built %s\n' "$version"; } >"$(stamp_of "$library")"
done
say "the Windows libraries are in $prefix"
