#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ (or
# $FUZZ_BUILD_DIR), only the sources they exercise, and runs each for
# $FUZZ_SECONDS seconds (default 25: the whole run stays within four minutes
# on two cores) from its seed corpus under
# tests/fuzz/corpus/<target>/, $JOBS targets at a time (default: the number of
# cores).  A target that finds a crash or a broken check fails the script; the
# input is kept as <build dir>/artifacts/<target>-crash-... for the test that
# reproduces it (run the target with the file as its argument).  Each target's
# output is in <build dir>/logs/<target>.log; its closing figures are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-25}
JOBS=${JOBS:-$(nproc)}
ARGS=()
if [ "${CI:-}" = true ]; then ARGS+=(-DRPT_DEBUG_INFO=OFF); fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja "${ARGS[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRPT_BUILD_FUZZ=ON -DRPT_BUILD_TESTS=OFF -DRPT_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_targets

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$BUILD_DIR/artifacts" "$BUILD_DIR/logs"

run_one() {
  local target=$1 work="$BUILD_DIR/corpus/$1"
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  mkdir -p "$work"
  "$BUILD_DIR/tests/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/artifacts/$target-" "$work" "tests/fuzz/corpus/$target" \
    >"$BUILD_DIR/logs/$target.log" 2>&1
  echo $? >"$BUILD_DIR/logs/$target.rc"
}

TARGETS=()
for exe in "$BUILD_DIR"/tests/fuzz/fuzz_*; do
  [ -x "$exe" ] && TARGETS+=("${exe##*/fuzz_}")
done
echo "== ${#TARGETS[@]} fuzz targets, ${SECONDS_EACH}s each, $JOBS at a time"
failed=0
rm -f "$BUILD_DIR"/logs/*.rc
for target in "${TARGETS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  (set +e; run_one "$target") &
done
wait
for target in "${TARGETS[@]}"; do
  if [ "$(cat "$BUILD_DIR/logs/$target.rc" 2>/dev/null)" = 0 ]; then
    result=ok
  else
    result=FAILED
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD_DIR/logs/$target.log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$BUILD_DIR/logs/$target.log" | tail -1 | grep -o '[0-9]*' || true)
  echo "fuzz_$target: $result, ${runs:-?} runs, coverage ${cov:-?}"
  if [ "$result" = FAILED ]; then tail -40 "$BUILD_DIR/logs/$target.log"; fi
done
exit $failed
