#!/usr/bin/env bash
# Installs the packages, builds and runs every test.
#
#   RPT_SANITIZE=1 bash scripts/test.sh   the same under AddressSanitizer and
#                                         UndefinedBehaviorSanitizer (build-asan/),
#                                         leak checks included: what CI runs.
#
# Under the sanitizers a runtime error stops the program that hit it (UBSan
# included), so a finding fails its test.  Leaks that live in third-party code
# are listed, each with its reason, in tests/sanitizers/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/install-deps.sh
bash scripts/build.sh
. scripts/build-env.sh
if [ "${RPT_SANITIZE:-0}" = 1 ]; then
  # Every program the tests start inherits these: our own programs (rpthost)
  # are checked like the test programs.  Programs that are not built with the
  # sanitizers (Chromium, wkhtmltopdf, Python servers, sshd) ignore them.
  # A report's allocation and release stacks keep five frames (thirty by
  # default): unwinding at every allocation took a fifth of the processor
  # time of the report tests; the stack of the faulty access stays whole.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_init_order=1:check_initialization_order=1:detect_odr_violation=2:malloc_context_size=5"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
  # ctest starts the tests it knows to be longest first; a build folder that
  # has no figures of its own yet (a clean clone) gets those of
  # tests/sanitizers/shard-seconds.txt, so that the long shards do not start
  # last and run alone while the other cores wait.
  costs="$BUILD_DIR/Testing/Temporary/CTestCostData.txt"
  if [ ! -s "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    awk '!/^#/ && NF == 2 { print $1, 1, $2 }' tests/sanitizers/shard-seconds.txt >"$costs"
  fi
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
