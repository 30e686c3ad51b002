#!/usr/bin/env bash
# ThreadSanitizer over the code that runs on several threads: builds into
# build-tsan/ (RPT_SANITIZE=thread) only what the thread, pool, job and
# service tests need (the two libraries, rpthost and their four test
# programs) and runs those programs, each as shards like the sanitized
# suite.  A whole TSan build and run of every test does not fit CI's time on
# two cores next to the AddressSanitizer build; these programs hold the
# thread pool, the locks, the database's read-ahead thread and its
# per-thread connections, the service's job threads and the host's jobs
# (rpthost and what it loads are built with TSan too, so every job a test
# runs is checked).
#
#   bash scripts/tsan.sh          what CI runs (after scripts/install-deps.sh)
#   TSAN_PROGRAMS="test_service test_host" bash scripts/tsan.sh
#                                 only the programs named (and what they need)
#   TSAN_PROGRAMS=test_threads bash scripts/tsan.sh
#                                 the thread pool and lock tests on the platform
#                                 library alone (no report server: about three
#                                 minutes), should the whole step not fit
#
# Time on two cores, clean, without ccache: about 10.5 minutes measured on a
# shared machine (16 minutes of processor time; the two libraries are three
# quarters of the build); the run of the tests takes about a minute.
#
# A race report ends the program that found it with 66, which fails its
# test.  Reports that come from third-party code only are listed, each with
# its reason, in tests/sanitizers/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
export RPT_SANITIZE=thread
. scripts/build-env.sh
# On fewer than four cores the whole step does not fit next to the
# AddressSanitizer build in CI's time (about 13 minutes of the 45 on two
# cores): there only the thread pool and lock tests run, and the line below
# says so in the log.  TSAN_PROGRAMS chooses for itself.
if [ -z "${TSAN_PROGRAMS:-}" ] && [ "$JOBS" -lt 4 ]; then
  echo "tsan.sh: $JOBS cores: only the thread pool and lock tests (test_threads) run under ThreadSanitizer"
  TSAN_PROGRAMS=test_threads
fi
read -r -a PROGRAMS <<<"${TSAN_PROGRAMS:-test_platform test_db test_service test_host}"
# (Each test_<area> program depends on rpthost and what it loads.)
bash scripts/build.sh "${PROGRAMS[@]}"
# Every program the tests start inherits these (rpthost included).
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/sanitizers/tsan.supp"
regex="^($(IFS='|'; echo "${PROGRAMS[*]}"))/"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" -R "$regex"
