#!/usr/bin/env bash
# The Windows build under Wine, against the Linux build it was made beside:
# the headless runner's traces of the real world byte for byte, a recording
# of the Linux window replayed there, the file checks on Windows names, the
# window itself (its frame, its close, its recording replayed on Linux), and
# the zip and the installer as a player uses them. Everything happens in a
# scratch folder of its own, with a Wine prefix of its own.
#   wine_test.sh LINUX_HEADLESS LINUX_DATA WINDOWS_FOLDER REPOSITORY SCRATCH
# WINDOWS_FOLDER is BUILD/windows (tools/windows/build.sh and package.sh).
# Exits 77 (skipped) with one line when the build or Wine is not there.
set -uo pipefail
linux=$1 linux_data=$2 windows=$3 repo=$4 scratch=$5
exe_dir="$windows/build/src"
version=$(sed -n 's/.*versionString = "\([0-9a-z.]*\)";.*/\1/p' "$repo/src/app/version.h")
zip_file="$windows/velmora-$version-windows-x64.zip"
setup="$windows/velmora-$version-setup.exe"

skip() {
  echo "wine tests skipped: $*"
  exit 77
}
for file in "$exe_dir/velmora-headless.exe" "$exe_dir/velmora.exe" "$zip_file" "$setup"; do
  [ -f "$file" ] || skip "no $file (./velmora.sh windows, or tools/windows/build.sh and package.sh)"
done
command -v wine >/dev/null 2>&1 || skip "no wine (apt-get install wine wine64)"

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch" || exit 1
# Wine, like the game, keeps to the scratch folder: a home of its own (where
# the prefix's Pictures and Documents lead) and no menu builder, which would
# put the installer's Start-menu entries into the desktop's menus.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CACHE_HOME="$scratch/home/.cache" XDG_STATE_HOME="$scratch/home/.local/state"
unset XDG_PICTURES_DIR
mkdir -p "$HOME/Pictures"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine reads the Unix command line by the locale's character set into the
# UTF-16 one a Windows program gets; names outside ASCII need UTF-8 there
# (a bare Debian has no locale set at all).
export LC_ALL=C.UTF-8
# An X server of the test's own for everything Wine does (its server keeps
# the display it started with), when there is one to start.
unset DISPLAY WAYLAND_DISPLAY
xvfb=""
if command -v Xvfb >/dev/null 2>&1; then
  for display in $(seq 140 180); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >xvfb.log 2>&1 &
  xvfb=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
fi
stop_x() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; wineserver -k 2>/dev/null; }
trap stop_x EXIT
wineboot --init >wineboot.log 2>&1 || skip "Wine cannot make a prefix here ($(tail -n 1 wineboot.log))"
wine "$exe_dir/velmora-headless.exe" --version >version.out 2>&1 || skip "Wine cannot run a 64-bit program here ($(tail -n 1 version.out))"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
passed() { echo "ok: $*"; }

# Runs the runner on both systems with the same arguments, in folders of
# their own (so that relative outputs land apart): same status, same
# standard output, and every output file byte for byte.
both() { # NAME OUTPUTS... -- ARGUMENTS...
  local name=$1 outputs=() same=1
  shift
  while [ "$1" != -- ]; do outputs+=("$1"); shift; done
  shift
  mkdir -p "l-$name" "w-$name"
  (cd "l-$name" && "$linux" "$@" >stdout 2>stderr; echo $? >status)
  (cd "w-$name" && wine "$exe_dir/velmora-headless.exe" "$@" >stdout 2>stderr; echo $? >status)
  for file in status stdout "${outputs[@]}"; do
    if ! cmp -s "l-$name/$file" "w-$name/$file"; then
      fail "$name: $file differs ($(cmp "l-$name/$file" "w-$name/$file" 2>&1 | head -n 1))"
      same=0
    fi
  done
  [ "$same" = 1 ] && passed "$name: status $(cat "l-$name/status"), ${outputs[*]} the same"
}

# What Explorer reads of each program: its version and name, its manifest
# (the window's DPI-aware), and the window's icon.
resources() { # PROGRAM TYPE: the resource's bytes, as text
  wrestool -x --raw -t "$2" "$exe_dir/$1" 2>/dev/null | tr -d '\0'
}
if command -v wrestool >/dev/null 2>&1; then
  for program in velmora velmora-headless; do
    if resources "$program.exe" 16 | grep -q "$program.exe" && resources "$program.exe" 16 | grep -q "$version" &&
       resources "$program.exe" 24 | grep -q longPathAware; then
      passed "$program.exe: its version $version, its name and its manifest"
    else
      fail "$program.exe: no version resource of $version naming it, or no manifest"
    fi
  done
  if resources velmora.exe 24 | grep -q PerMonitorV2 && wrestool -l -t 14 "$exe_dir/velmora.exe" | grep -q group_icon; then
    passed "velmora.exe: DPI-aware, with the game's icon"
  else
    fail "velmora.exe: no DPI-aware manifest or no icon"
  fi
else
  echo "the programs' resources not read: no wrestool (apt-get install icoutils)"
fi

# The real world, as the Linux build's own trace tests play it.
data=$(cd "$linux_data" && pwd)
scripts="$repo/tests/app/scripts"
both village trace.csv snap.png -- --data "$data" --keys "$scripts/village_walk.keys" --seed 1 --trace trace.csv --snap 500=snap.png
both shops trace.csv last.png -- --data "$data" --keys "$scripts/shops_and_menu.keys" --seed 3 --trace trace.csv --snap-last last.png
both title trace.csv snap.png -- --data "$data" --seed 5 --max-refreshes 6000 --trace trace.csv --snap 3000=snap.png
both linux_window trace.csv -- --data "$data" --keys "$repo/tests/windows/linux_window.keys" --max-refreshes 1200 --trace trace.csv
printf '100 down Enter\n110 up Enter\n400 down Space\n410 up Space\n700 down Space\n710 up Space\n' >fatal.keys
for missing in items.dat maps.001 intro.tdx; do
  mkdir -p "without-$missing"
  cp "$data"/* "without-$missing/"
  rm "without-$missing/$missing"
  both "fatal-$missing" trace.csv -- --data "$scratch/without-$missing" --keys "$scratch/fatal.keys" --max-refreshes 3000 --trace trace.csv
done

# A data folder deeper than the system's old 260-character limit plays as
# the same folder does on Linux. Wine takes such paths either way; this holds
# the marked, absolute form the files take past the limit on Windows.
deep="$scratch/deep"
while [ ${#deep} -lt 300 ]; do deep="$deep/a-folder-of-forty-characters-or-so-long"; done
mkdir -p "$deep"
cp "$data"/* "$deep/"
both deep trace.csv -- --data "$deep" --seed 5 --max-refreshes 300 --trace trace.csv

# A data folder and a key script under a name outside ASCII, as under a
# player's own user name, go through the wide calls whole.
named="$scratch/Zoë Ølund データ"
mkdir -p "$named"
cp "$data"/* "$named/"
cp "$scripts/village_walk.keys" "$named/Wanderung über die Brücke.keys"
both named trace.csv -- --data "$named" --keys "$named/Wanderung über die Brücke.keys" --seed 1 --trace trace.csv

# The file checks on Windows names: what Linux says of a folder, a missing
# file and a device, with the same status; CON and NUL are devices there.
mkdir -p checks/adir
(
  cd checks || exit 1
  while IFS='|' read -r what expected status; do
    set -f
    # shellcheck disable=SC2086
    wine "$exe_dir/velmora-headless.exe" --data "$data" $what --max-refreshes 5 >/dev/null 2>said
    got=$?
    set +f
    if [ "$got" = "$status" ] && [ "$(tr -d '\r' <said)" = "velmora-headless: $expected" ]; then
      passed "$what: status $got, '$expected'"
    else
      echo "FAILED: $what: status $got (not $status), said '$(cat said)' (not 'velmora-headless: $expected')"
      echo x >>failed
    fi
  done <<'CASES'
--keys adir|adir: is a directory|2
--keys missing.keys|missing.keys: no such file|2
--keys CON|CON: is a character device, not a regular file|2
--keys nul|nul: is a character device, not a regular file|2
--keys con.txt|con.txt: is a character device, not a regular file|2
--trace NUL|NUL: is a character device, not a regular file|3
--snap-last aux.png|aux.png: is a character device, not a regular file|3
CASES
)
[ -f checks/failed ] && failures=$((failures + $(wc -l <checks/failed)))
# A read-only file as an output is kept whole, as Windows keeps it, and the
# run says why with the status of an output not written.
echo "the player's own" >checks/kept.csv
chmod a-w checks/kept.csv
(cd checks && wine "$exe_dir/velmora-headless.exe" --data "$data" --trace kept.csv --max-refreshes 5 >/dev/null 2>said)
got=$?
if [ "$got" = 3 ] && tr -d '\r' <checks/said | grep -q '^velmora-headless: .*\\checks\\kept\.csv: cannot be written: Permission denied$' &&
   [ "$(cat checks/kept.csv)" = "the player's own" ] && [ "$(find checks -name '*kept*' | wc -l)" = 1 ]; then
  passed "--trace on a read-only file: status 3, the file kept whole, nothing left beside it"
else
  fail "--trace on a read-only file: status $got, said '$(cat checks/said)', the file now '$(head -c 40 checks/kept.csv)'"
fi

# The window, on the test's X server: the title to the copyright box with
# real key events, a screenshot at the box, then the close (taskkill sends
# the window WM_CLOSE, as its close button does). The frame shown is the
# headless runner's frame at the recording's end at 960 x 720 (a whole
# multiple, 3 x, then to 4:3); the game ends with status 0 and its banner;
# the recording made on Windows replays on Linux.
window_part() {
  local game shot id
  [ -n "$xvfb" ] || { echo "the window's part skipped: no Xvfb"; return 0; }
  for tool in xdotool import compare convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "the window's part skipped: no $tool"; return 0; }
  done
  mkdir -p window
  (cd window && wine "$exe_dir/velmora.exe" --data "$data" --record 'Z:'"${scratch//\//\\}"'\window\windows.keys' >stdout 2>stderr; echo $? >status) &
  game=$!
  id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -z "$id" ]; then
    fail "window: it never showed ($(tail -n 2 window/stderr 2>/dev/null))"
  else
    sleep 0.3
    xdotool keydown space keydown Return
    sleep 4.3
    xdotool keyup space keyup Return
    # The copyright box waits for Space: the first picture that stands still
    # for half a second is the one the game closes on.
    import -window "$id" png24:window/shown.png
    for _ in $(seq 40); do
      sleep 0.5
      import -window "$id" png24:window/again.png
      [ "$(compare -metric AE window/shown.png window/again.png null: 2>&1)" = 0 ] && break
      mv window/again.png window/shown.png
    done
    # F12: the frame and the window's picture into the Pictures folder's
    # Velmora folder, as Windows names it to the program.
    pictures="$WINEPREFIX/drive_c/users/$(id -un)/Pictures/Velmora"
    xdotool key F12
    for _ in $(seq 100); do
      ls "$pictures"/velmora-*-window.png >/dev/null 2>&1 && break
      sleep 0.1
    done
    wine taskkill /im velmora.exe >/dev/null 2>&1
    for _ in $(seq 100); do [ -f window/status ] && break; sleep 0.1; done
    if [ "$(cat window/status 2>/dev/null)" != 0 ]; then
      fail "window: ended with status $(cat window/status 2>/dev/null) ($(tail -n 2 window/stderr))"
    elif ! grep -q -- '-= Velmora Exited With no Errors =-' window/stdout; then
      fail "window: no closing banner on its standard output"
    else
      passed "window: closed with status 0 and the banner"
    fi
    (cd window && "$linux" --data "$data" --keys windows.keys --snap-last replayed.png >replay.out 2>&1; echo $? >replay.status)
    if [ "$(cat window/replay.status)" = 0 ]; then
      passed "window: its recording replays on Linux to every check"
    else
      fail "window: its recording replayed on Linux with status $(cat window/replay.status) ($(tail -n 1 window/replay.out))"
    fi
    captured=$(find "$pictures/" -name 'velmora-*.png' ! -name '*-window.png' 2>/dev/null | head -n 1)
    if [ -z "$captured" ]; then
      fail "window: F12 left no screenshot in the Pictures folder's Velmora folder ($(grep -i screenshot window/stdout window/stderr | head -n 1))"
    elif [ "$(compare -metric AE "$captured" window/replayed.png null: 2>&1)" = 0 ] &&
         grep -q 'velmora: screenshot saved to .*Pictures.Velmora.velmora-' window/stdout; then
      passed "window: F12 saved the headless frame into Pictures\\Velmora and said where"
    else
      fail "window: F12's frame differs from the headless one, or the game did not say where it went"
    fi
    # The window's scale: 3 x (960 x 600) by nearest, then linear to 4:3;
    # the fuzz is the blend's rounding at the seams.
    convert window/replayed.png -filter point -resize '960x600!' -filter triangle -resize '960x720!' window/expected.png
    shot=$(compare -metric AE -fuzz 3% window/shown.png window/expected.png null: 2>&1)
    if [ "$shot" = 0 ]; then
      passed "window: its picture is the headless frame at the recording's end, through the window's scale"
    else
      fail "window: $shot of its pixels differ from the headless frame through the window's scale"
    fi
  fi
  wait "$game" 2>/dev/null

  # Opened as Explorer opens it (start gives it no standard handles) in a
  # folder without its data: the fatal exit waits in a message box with the
  # game's lines (nine of them, not the one line of an empty tale) until it
  # is answered, and the status is kept.
  mkdir -p explorer
  (cd explorer && wine start /wait /unix "$exe_dir/velmora.exe" --no-record; echo $? >status) &
  game=$!
  id="" height=0
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && height=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    [ -n "$id" ] && [ -n "$height" ] && [ "$height" -lt 400 ] && break
    id=""
    sleep 0.1
  done
  if [ -z "$id" ]; then
    fail "explorer: no message box came up"
  else
    sleep 1
    import -window root png24:explorer/box.png
    if [ -f explorer/status ]; then
      fail "explorer: the game ended before its message box was answered"
    elif [ "$height" -lt 150 ]; then
      fail "explorer: the message box is $height pixels tall: the game's lines are not in it"
    else
      passed "explorer: the fatal exit waits in a message box with the game's lines"
    fi
    xdotool windowfocus --sync "$id" 2>/dev/null
    xdotool key Return
    for _ in $(seq 100); do [ -f explorer/status ] && break; sleep 0.1; done
    if [ "$(cat explorer/status 2>/dev/null)" = 1 ]; then
      passed "explorer: answered, the game ends with the fatal status 1"
    else
      fail "explorer: answered, the game ended with status $(cat explorer/status 2>/dev/null) (not 1)"
    fi
  fi
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
}
window_part

# The zip as a player unpacks it: the runner from it plays the title as the
# Linux build does.
mkdir -p unzipped
if unzip -q "$zip_file" -d unzipped; then
  folder="unzipped/velmora-$version-windows-x64"
  mkdir -p zip-run
  (cd zip-run && wine "$scratch/$folder/velmora-headless.exe" --data "$scratch/$folder/data" --seed 5 --max-refreshes 1500 --trace trace.csv >/dev/null 2>&1)
  "$linux" --data "$data" --seed 5 --max-refreshes 1500 --trace title-1500.csv >/dev/null 2>&1
  if cmp -s zip-run/trace.csv title-1500.csv; then
    passed "zip: its runner and data play the title as Linux does"
  else
    fail "zip: its runner's title differs from Linux's"
  fi
else
  fail "zip: unzip failed"
fi

# The installer, silent, for this user alone; the installed game runs; the
# uninstaller leaves nothing of it.
profile="$WINEPREFIX/drive_c/users/$(id -un)/AppData"
programs="$profile/Local/Programs/Velmora"
menu="$profile/Roaming/Microsoft/Windows/Start Menu/Programs"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
wine "$setup" /S
wineserver -w
if [ -f "$programs/velmora.exe" ] && [ -f "$programs/data/maps.001" ] && [ -f "$menu/Velmora.lnk" ] &&
   wine reg query "$key" >/dev/null 2>&1; then
  passed "installer: the game, its data, the Start-menu entry and the uninstall entry are there"
else
  fail "installer: something is missing in $programs or $menu, or the uninstall key"
fi
mkdir -p installed-run
(cd installed-run && wine "$programs/velmora-headless.exe" --data "$programs/data" --seed 5 --max-refreshes 1500 --trace trace.csv >/dev/null 2>&1)
if cmp -s installed-run/trace.csv zip-run/trace.csv; then
  passed "installer: the installed runner plays the title"
else
  fail "installer: the installed runner's title differs"
fi
wine "$programs/uninstall.exe" /S
wineserver -w
if [ ! -e "$programs" ] && [ ! -e "$menu/Velmora.lnk" ] && [ ! -e "$menu/Velmora - continue.lnk" ] &&
   ! wine reg query "$key" >/dev/null 2>&1; then
  passed "uninstaller: nothing of the game is left"
else
  fail "uninstaller: left $(find "$programs" "$menu" -iname '*velmora*' 2>/dev/null | head -n 3 | tr '\n' ' ')"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures Wine checks failed; their files are in $scratch"
  exit 1
fi
echo "every Wine check passed"
rm -rf "$scratch"
