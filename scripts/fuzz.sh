#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ (or
# $FUZZ_BUILD_DIR), only the sources they exercise, and runs each for
# $FUZZ_SECONDS seconds (default 15: the 22 targets run within three minutes
# on two cores once built; the corpus in the tree carries what longer runs
# found) from its seed corpus under
# tests/fuzz/corpus/<target>/, $JOBS targets at a time (default: the number of
# cores).  The targets are those RPT_FUZZ_TARGETS names in
# tests/fuzz/CMakeLists.txt (or the ones $FUZZ_TARGETS names among them, a
# blank-separated list); one that was not built fails the script, as does a
# target that finds a crash or a broken check; the input is kept as
# <build dir>/artifacts/<target>-crash-... for the test that reproduces it
# (run the target with the file as its argument).  Each target's output is in
# <build dir>/logs/<target>.log; its closing figures are printed.
#
# Outside CI (or with FUZZ_MERGE=1) the inputs a run found that add coverage
# are merged into the seed corpus in the tree (libFuzzer's -merge=1), so the
# corpus grows with each run: commit the new files of the targets you work
# on.  FUZZ_BUILD_ONLY=1 builds and runs nothing (on a shared machine, the
# build under its lock: flock LOCK env FUZZ_BUILD_ONLY=1 bash scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-15}
JOBS=${JOBS:-$(nproc)}
if [ "${CI:-}" = true ]; then MERGE=${FUZZ_MERGE:-0}; else MERGE=${FUZZ_MERGE:-1}; fi
ARGS=()
if [ "${CI:-}" = true ]; then ARGS+=(-DRPT_DEBUG_INFO=OFF); fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja "${ARGS[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRPT_BUILD_FUZZ=ON -DRPT_BUILD_TESTS=OFF -DRPT_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_targets
if [ "${FUZZ_BUILD_ONLY:-0}" = 1 ]; then exit 0; fi

# The targets the build declares: the names of set(RPT_FUZZ_TARGETS ...).
mapfile -t DECLARED < <(awk '/^set\(RPT_FUZZ_TARGETS/ { on = 1; sub(/^set\(RPT_FUZZ_TARGETS/, "") }
  on { done = sub(/\).*/, ""); n = split($0, names); for (i = 1; i <= n; i++) print names[i]; if (done) exit }' \
  tests/fuzz/CMakeLists.txt)
if [ "${#DECLARED[@]}" -eq 0 ]; then
  echo "no fuzz targets found in tests/fuzz/CMakeLists.txt (RPT_FUZZ_TARGETS)" >&2
  exit 1
fi
TARGETS=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
  for target in $FUZZ_TARGETS; do
    if ! printf '%s\n' "${DECLARED[@]}" | grep -qx -- "$target"; then
      echo "fuzz target $target is not in RPT_FUZZ_TARGETS of tests/fuzz/CMakeLists.txt" >&2
      exit 1
    fi
    TARGETS+=("$target")
  done
else
  TARGETS=("${DECLARED[@]}")
fi

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$BUILD_DIR/artifacts" "$BUILD_DIR/logs"

run_one() {
  local target=$1 work="$BUILD_DIR/corpus/$1" exe="$BUILD_DIR/tests/fuzz/fuzz_$1"
  if [ ! -x "$exe" ]; then
    echo "fuzz_$target is named in tests/fuzz/CMakeLists.txt but was not built" >"$BUILD_DIR/logs/$target.log"
    echo 1 >"$BUILD_DIR/logs/$target.rc"
    return
  fi
  # New inputs go to a scratch corpus; the seeds in the tree change only by
  # the merge below.
  mkdir -p "$work" "tests/fuzz/corpus/$target"
  # A target's own libFuzzer flags: tests/fuzz/<target>.flags (# comments).
  local flags=()
  if [ -f "tests/fuzz/$target.flags" ]; then
    read -r -a flags < <(grep -v '^#' "tests/fuzz/$target.flags" | tr '\n' ' ')
  fi
  "$exe" "${flags[@]}" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/artifacts/$target-" "$work" "tests/fuzz/corpus/$target" \
    >"$BUILD_DIR/logs/$target.log" 2>&1
  local rc=$?
  if [ "$rc" = 0 ] && [ "$MERGE" = 1 ]; then
    local before after
    before=$(find "tests/fuzz/corpus/$target" -type f | wc -l)
    "$exe" "${flags[@]}" -merge=1 "tests/fuzz/corpus/$target" "$work" >"$BUILD_DIR/logs/$target.merge.log" 2>&1 || rc=$?
    after=$(find "tests/fuzz/corpus/$target" -type f | wc -l)
    echo $((after - before)) >"$BUILD_DIR/logs/$target.added"
  fi
  echo $rc >"$BUILD_DIR/logs/$target.rc"
}

echo "== ${#TARGETS[@]} fuzz targets, ${SECONDS_EACH}s each, $JOBS at a time"
failed=0
rm -f "$BUILD_DIR"/logs/*.rc "$BUILD_DIR"/logs/*.added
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
  added=""
  if [ -f "$BUILD_DIR/logs/$target.added" ]; then
    added=", $(cat "$BUILD_DIR/logs/$target.added") new inputs in tests/fuzz/corpus/$target"
  fi
  echo "fuzz_$target: $result, ${runs:-?} runs, coverage ${cov:-?}$added"
  if [ "$result" = FAILED ]; then tail -40 "$BUILD_DIR/logs/$target.log"; fi
done
exit $failed
