#!/bin/sh
# Runs the fuzz targets side by side for a given time and writes each one's
# figures: executions per second, total executions, coverage, findings.
#
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
#
# BUILD_DIR is a build of the fuzz preset. New inputs go to
# BUILD_DIR/fuzz-work/TARGET/corpus, findings to BUILD_DIR/fuzz-work/TARGET/
# findings, the figures to BUILD_DIR/fuzz-work/figures.txt. Minimise a finding
# with -minimize_crash=1 and check it in under fuzz/regressions/TARGET/.
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-map_file items intro game text}
work=$build/fuzz-work

# Inputs may be a little longer than their file's format.
max_len() {
  case $1 in
    map_file) echo 415837 ;;
    items) echo 83012 ;;
    intro) echo 59392 ;;
    game) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

for target in $targets; do
  exe=$build/fuzz/fuzz_$target
  [ -x "$exe" ] || { echo "$exe is not built" >&2; exit 2; }
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  # Seeds and regressions are read; what the run finds goes to its own corpus.
  "$exe" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 -timeout=60 \
    -max_len="$(max_len "$target")" -artifact_prefix="$work/$target/findings/" \
    "$work/$target/corpus" "$here/corpus/$target" "$here/regressions/$target" \
    > "$work/$target/log.txt" 2>&1 &
done
wait || true

{
  printf '%-9s %12s %14s %8s %8s %9s\n' target exec/s executions cov ft findings
  for target in $targets; do
    log=$work/$target/log.txt
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1; }
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    findings=$(find "$work/$target/findings" -type f | wc -l)
    printf '%-9s %12s %14s %8s %8s %9s\n' "$target" "$(stat average_exec_per_sec)" \
      "$(stat number_of_executed_units)" "${cov:-?}" "${ft:-?}" "$findings"
  done
} | tee "$work/figures.txt"
