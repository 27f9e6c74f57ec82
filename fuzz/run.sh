#!/bin/sh
# Runs the fuzz targets side by side for a given time, one libFuzzer process
# each (-fork=0, the default: no worker processes), and writes each one's
# figures: executions a second, total executions, coverage (cov, ft), corpus
# size and findings.
#
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
#
# BUILD_DIR is a build of the fuzz preset. The inputs a run finds go to
# BUILD_DIR/fuzz-work/TARGET/corpus (kept between runs), its findings to
# BUILD_DIR/fuzz-work/TARGET/findings, its log beside them, and the figures
# to BUILD_DIR/fuzz-work/figures.md as a table. Seeds are read from the
# build's fuzz-seeds, fuzz/corpus and fuzz/regressions and never written to.
# Minimise a finding with -minimize_crash=1 and check it in under
# fuzz/regressions/TARGET/ with the fix of its fault.
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-map_file items intro game text tmx tsx item_csv png gpl recording}
work=$build/fuzz-work

# Inputs a little longer than their format; the items target's spill over a
# few records after the chosen one; a recording's room for a line past the
# longest a script may hold.
max_len() {
  case $1 in
    map_file) echo 2048 ;;
    items) echo 500 ;;
    intro) echo 59392 ;;
    game) echo 4096 ;;
    text) echo 302 ;;
    tmx) echo 50000 ;;
    tsx) echo 20000 ;;
    item_csv) echo 83012 ;;
    png) echo 20000 ;;
    recording) echo 8192 ;;
    *) echo 8192 ;;
  esac
}

for target in $targets; do
  exe=$build/fuzz/fuzz_$target
  [ -x "$exe" ] || { echo "$exe is not built" >&2; exit 2; }
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  set -- "$work/$target/corpus" "$build/fuzz-seeds/$target"
  for folder in "$here/corpus/$target" "$here/regressions/$target"; do
    [ -d "$folder" ] && set -- "$@" "$folder"
  done
  # The first folder takes what the run finds; the others are only read.
  # -close_fd_mask=3: the game's console and the headless machine's stop
  # notices would cost more than the inputs.
  "$exe" -fork=0 -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 -timeout=20 \
    -rss_limit_mb=4096 -max_len="$(max_len "$target")" -artifact_prefix="$work/$target/findings/" \
    "$@" > "$work/$target/log.txt" 2>&1 &
done
wait || true

{
  echo "| target | exec/s | executions | cov | ft | corpus (inputs) | findings |"
  echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: |"
  for target in $targets; do
    log=$work/$target/log.txt
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1; }
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    corpus=$(echo "$last" | sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p')
    findings=$(find "$work/$target/findings" -type f | wc -l)
    echo "| $target | $(stat average_exec_per_sec) | $(stat number_of_executed_units) | ${cov:-?} | ${ft:-?} | ${corpus:-?} | $findings |"
  done
} | tee "$work/figures.md"
