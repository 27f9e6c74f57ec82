#!/usr/bin/env bash
# Makes the Windows zip and installer from the cross build in
# BUILD_ROOT/windows/build (tools/windows/build.sh; BUILD_ROOT defaults to the
# repository's build/):
#   BUILD_ROOT/windows/velmora-VERSION-windows-x64.zip  unzip and run
#   BUILD_ROOT/windows/velmora-VERSION-setup.exe        a per-user installer
# Both hold the same files: the two programs, SDL2.dll, the data folder and
# the texts. Needs zip, makensis (nsis) and icotool (icoutils).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
root=${1:-"$repo/build"}
case $root in /*) ;; *) root="$PWD/$root" ;; esac
windows="$root/windows"
build="$windows/build"
version=$(sed -n 's/.*versionString = "\([0-9a-z.]*\)";.*/\1/p' "$repo/src/app/version.h")
[[ $version =~ ^[0-9]+\.[0-9]+[a-z]?$ ]] || { echo "package.sh: no version in src/app/version.h" >&2; exit 1; }
name="velmora-$version-windows-x64"
stage="$windows/stage/$name"
zip_file="$windows/$name.zip"
setup_file="$windows/velmora-$version-setup.exe"

for tool in zip makensis icotool x86_64-w64-mingw32-strip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "package.sh: $tool is missing (./velmora.sh windows installs it)" >&2; exit 1; }
done
for file in "$build/src/velmora.exe" "$build/src/velmora-headless.exe" "$windows/deps/bin/SDL2.dll" "$build/data/items.dat"; do
  [ -f "$file" ] || { echo "package.sh: no $file; build it with tools/windows/build.sh" >&2; exit 1; }
done

rm -rf "$windows/stage"
mkdir -p "$stage/data"
cp "$build/src/velmora.exe" "$build/src/velmora-headless.exe" "$windows/deps/bin/SDL2.dll" "$stage/"
# What players get carries no symbols: a third of the size.
x86_64-w64-mingw32-strip --strip-unneeded "$stage/velmora.exe" "$stage/velmora-headless.exe" "$stage/SDL2.dll"
cp "$build/data/"* "$stage/data/"
# Texts a Windows player opens with a double click, with Windows line ends.
crlf() { sed 's/$/\r/' "$1" >"$2"; }
crlf "$repo/packaging/windows/README.txt" "$stage/README.txt"
crlf "$repo/packaging/copyright" "$stage/COPYRIGHT.txt"
# The zip's way to go on where the player stopped, with a double click.
printf '@start "" "%%~dp0velmora.exe" --resume\r\n' >"$stage/Velmora - continue.cmd"
# The notices of the libraries inside the programs and of SDL2.dll, from
# the Debian source packages they were built from.
{
  for library in libsdl2 zlib libpng1.6 giflib; do
    copyright=$(find "$windows/sources" -maxdepth 3 -path "*/debian/copyright" -path "*$library*" | sort | tail -n 1)
    [ -n "$copyright" ] || { echo "package.sh: no Debian copyright file of $library under $windows/sources" >&2; exit 1; }
    printf '==== %s (%s) ====\n\n' "$library" "$(basename "$(dirname "$(dirname "$copyright")")")"
    cat "$copyright"
    printf '\n'
  done
} >"$windows/stage/notices.txt"
crlf "$windows/stage/notices.txt" "$stage/LIBRARIES.txt"
icotool -c -o "$windows/stage/velmora.ico" "$repo/packaging/velmora-64.png" "$repo/packaging/velmora-256.png"

rm -f "$zip_file"
(cd "$windows/stage" && zip -q -X -r "$zip_file" "$name")

# The installer's lists: each file installed, and removed again.
files="$windows/stage/install.nsh" remove="$windows/stage/remove.nsh"
: >"$files"
: >"$remove"
(
  cd "$stage"
  for folder in . data; do
    printf 'SetOutPath "$INSTDIR%s"\n' "$([ "$folder" = . ] || printf '\\%s' "$folder")" >>"$files"
    for file in "$folder"/*; do
      [ -f "$file" ] || continue
      path=${file#./}
      printf 'File "/oname=%s" "%s"\n' "$(basename "$path")" "$stage/$path" >>"$files"
      printf 'Delete "$INSTDIR\\%s"\n' "${path//\//\\}" >>"$remove"
    done
  done
  printf 'RMDir "$INSTDIR\\data"\n' >>"$remove"
)
makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DOUTFILE=$setup_file" "-DICON=$windows/stage/velmora.ico" \
  "-DFILES=$files" "-DREMOVE=$remove" "$repo/packaging/windows/velmora.nsi"
echo "velmora: $(basename "$zip_file") ($(du -k "$zip_file" | cut -f1) KiB) and $(basename "$setup_file") ($(du -k "$setup_file" | cut -f1) KiB) are in $windows"
