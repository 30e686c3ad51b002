#!/usr/bin/env bash
# Configures and builds the project.
#
#   bash scripts/build.sh [TARGET ...]     everything, or only the targets named
#
# Build folder: $BUILD_DIR, default build/ (build-asan/ with RPT_SANITIZE=1,
# build-tsan/ with RPT_SANITIZE=thread).
#   RPT_SANITIZE=1   AddressSanitizer and UndefinedBehaviorSanitizer, no
#                    benchmarks (the sanitized test build).
#   RPT_SANITIZE=thread
#                    ThreadSanitizer, no benchmarks (scripts/tsan.sh).
#   CI=true          no debug information (compiles a third faster).
#   JOBS=N           parallel compile jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-env.sh
ARGS=(-DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}")
if [ "${RPT_SANITIZE:-0}" = 1 ]; then
  ARGS+=(-DRPT_SANITIZE=ON -DRPT_BUILD_BENCH=OFF)
elif [ "${RPT_SANITIZE:-0}" = thread ]; then
  ARGS+=(-DRPT_SANITIZE=thread -DRPT_BUILD_BENCH=OFF)
else
  ARGS+=(-DRPT_SANITIZE=OFF)
fi
if [ "${CI:-}" = true ]; then
  ARGS+=(-DRPT_DEBUG_INFO=OFF)
fi
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
# Builds into one folder take turns: two ninja runs in one folder would
# compile the same objects twice and overwrite each other's precompiled
# headers half-way.
mkdir -p "$BUILD_DIR"
exec 9>"$BUILD_DIR/.build-lock"
flock 9
cmake -S . -B "$BUILD_DIR" -G Ninja "${ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" "${TARGETS[@]}"
