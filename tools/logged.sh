# shellcheck shell=bash
# Sourced by velmora.sh and tools/windows/deps.sh: their one-line messages,
# and commands whose output goes to the log named by $log.
say() { echo "velmora: $*"; }

# Runs a command with its output in the log. On failure prints what it
# logged last and the log's path, and returns the command's status.
logged() {
  local first status=0
  # shellcheck disable=SC2154  # the sourcing script names its log
  : "${log:?}"
  first=$(($(wc -l <"$log") + 1))
  echo "==> $* ($(date '+%F %T'))" >>"$log"
  "$@" >>"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "velmora: '$*' failed with status $status; its last lines:" >&2
    tail -n +"$first" "$log" | tail -n 40 >&2
    case $log in
      /*) echo "velmora: the whole log is $log" >&2 ;;
      *) echo "velmora: the whole log is $PWD/$log" >&2 ;;
    esac
  fi
  return "$status"
}
