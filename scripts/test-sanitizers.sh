#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (or $ASAN_BUILD_DIR) and runs the whole test suite under them,
# leak checks included.  The benchmarks are left out of this build.
#
# Runtime errors stop the program that hit them (UBSan included), so a
# finding fails its test.  Leaks that live in third-party code are listed,
# each with its reason, in tests/sanitizers/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}

# vptr checks need the type information of every polymorphic class a pointer
# passes through; Debian's SOCI is built without it, so they are left out.
SAN_FLAGS="-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
  -DRPT_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$SAN_FLAGS" \
  -DCMAKE_CXX_FLAGS="$SAN_FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$BUILD_DIR" -j "$JOBS"

# Every program the tests start inherits these: our own programs (rpthost)
# are checked like the test programs.  Programs that are not built with the
# sanitizers (Chromium, wkhtmltopdf, Python servers, sshd) ignore them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_init_order=1:check_initialization_order=1:detect_odr_violation=2"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
