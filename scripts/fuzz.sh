#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and runs each for $FUZZ_SECONDS seconds (default 60) from
# its seed corpus under tests/fuzz/corpus/<target>/.  A target that finds a
# crash or a broken check stops the script; the input is kept as
# <build dir>/artifacts/<target>-crash-... for the test that reproduces it
# (run the target with the file as its argument).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}
TARGETS=(message_xml arg_line delimited_field escapers mail_checks csv_reader difference_file archive_entry_names
  xsl_store_names download_headers spool_lists)

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRPT_BUILD_FUZZ=ON -DRPT_BUILD_TESTS=OFF -DRPT_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_targets

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$BUILD_DIR/artifacts"
for target in "${TARGETS[@]}"; do
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  work="$BUILD_DIR/corpus/$target"
  mkdir -p "$work"
  echo "== fuzz_$target for ${SECONDS_EACH}s"
  "$BUILD_DIR/tests/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/artifacts/$target-" "$work" "tests/fuzz/corpus/$target"
done
