#!/usr/bin/env bash
# Runs the steps of .ci/run (scripts/ci-steps.sh) as CI does and prints the
# wall time of each step and of the whole run, so the budget is seen before a
# submission: CI has 90 minutes and may get a two-core machine; keep the run
# under 45.
#
#   bash scripts/ci-time.sh [--cores LIST] [--clean]
#
#   --cores LIST  pin the run to these processors (taskset), e.g. 0,1 for a
#                 two-core machine; the build and test job counts follow.
#   --clean       run in a fresh clone of HEAD in a temporary folder, with
#                 ccache off, as CI does (otherwise: in this tree, reusing
#                 its build folders).
# The output of the steps goes to ci-time.log in the folder the run uses.
# The machine's load and memory are printed at the start and the end: on a
# shared machine, other work on the remaining cores or a memory shortage
# (files in /dev/shm count as memory) slows the pinned steps severalfold, and
# then the figures say little about a two-core CI machine.
set -euo pipefail
cd "$(dirname "$0")/.."
CORES=""
CLEAN=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) CORES=$2; shift 2 ;;
    --clean) CLEAN=1; shift ;;
    *) echo "usage: $0 [--cores LIST] [--clean]" >&2; exit 2 ;;
  esac
done
if [ "$CLEAN" = 1 ]; then
  dir=$(mktemp -d /tmp/ci-time.XXXXXX)
  git clone -q . "$dir/src"
  cd "$dir/src"
  export CCACHE_DISABLE=1
fi
PIN=()
if [ -n "$CORES" ]; then
  PIN=(taskset -c "$CORES")
  export JOBS=$(taskset -c "$CORES" nproc)
fi
export CI=true
. scripts/ci-steps.sh
log=$(pwd)/ci-time.log
: >"$log"
# The load averages, the memory available and the share of the last five
# minutes in which some task waited for memory.
machine() {
  local avail pressure
  avail=$(awk '/^MemAvailable:/ { printf "%.1f", $2 / 1048576 }' /proc/meminfo)
  pressure=$(awk '/^some/ { sub(/avg300=/, "", $4); print $4 }' /proc/pressure/memory 2>/dev/null || true)
  echo "$1: load average $(cut -d' ' -f1-3 /proc/loadavg), ${avail} GB of memory available, memory stalls ${pressure:-?}%"
}
machine start | tee -a "$log"
total_start=$(date +%s.%N)
declare -a TIMES=()
status=0
for i in "${!CI_STEP_NAMES[@]}"; do
  start=$(date +%s.%N)
  echo "== ${CI_STEP_NAMES[$i]}: ${CI_STEP_COMMANDS[$i]}" | tee -a "$log"
  if ! "${PIN[@]}" bash -c "set -euo pipefail; ${CI_STEP_COMMANDS[$i]}" >>"$log" 2>&1; then
    status=1
  fi
  end=$(date +%s.%N)
  TIMES[$i]=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
  printf '%-17s %8.0f s%s\n' "${CI_STEP_NAMES[$i]}" "${TIMES[$i]}" "$([ $status = 0 ] || echo '  FAILED')"
  [ $status = 0 ] || break
done
total=$(awk -v a="$total_start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
printf '%-17s %8.0f s (%.1f min; budget 90 min, aim under 45)\n' total "$total" "$(awk -v t="$total" 'BEGIN { print t / 60 }')"
machine end | tee -a "$log"
echo "log: $log"
exit $status
