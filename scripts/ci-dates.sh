#!/usr/bin/env bash
# The tests whose results rest on dates, run again with the system clock
# moved ahead (libfaketime, Debian's faketime): a week, two months and a
# year.  The demo database keeps its own clock, so its pages, the database
# bodies on both back ends and the host's demo runs must give the same
# results whatever day they run; a test that reads the wall clock where it
# should read the database's fails here the day it would fail on main.
# One far date alone proves little (a range that slid off the history is
# as empty on both sides of a comparison), hence three.
#
#   bash scripts/ci-dates.sh        what CI runs (sanitized build): at each
#                                   offset the database bodies on both back
#                                   ends (test_db) and the host's demo runs
#                                   whose pages count to "now" (growth,
#                                   schedule list, schedule interval); at the
#                                   first offset, the sweep of every demo task
#                                   as stored
#   DATE_PROGRAMS="test_db test_host" DATE_SWEEP_OFFSETS="+7d +60d +365d" \
#     bash scripts/ci-dates.sh       other programs, the sweep at every offset
#   DATE_OFFSETS="+45d" bash scripts/ci-dates.sh
#   DATE_SWEEP_FILTER='Sweep.*:DemoUsers/SweepAsUser.EveryDemoTask/user_2'
#                                    the sweep as a user besides
#
# The browser that reads the pages in some tests runs on the real clock
# (tests/support/HeadlessBrowser.cpp): it is the reader, not the program
# under test, and its timer threads under the preloaded clock took several
# times their processor time.  The whole sweep takes a few minutes on two
# cores, so CI runs it at one offset; every demo task's pages then come from
# a day a week after the real one, where a range or a figure that slid with
# the wall clock still overlaps the history and shows.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
export RPT_SANITIZE=${RPT_SANITIZE:-1}
. scripts/build-env.sh
OFFSETS=(${DATE_OFFSETS:-+7d +60d +365d})
PROGRAMS=(${DATE_PROGRAMS:-test_db test_growth test_schedule_list test_schedule_interval})
SWEEP_OFFSETS=(${DATE_SWEEP_OFFSETS-${OFFSETS[0]}})
SWEEP_FILTER=${DATE_SWEEP_FILTER:-'Sweep.*'}
LIBFAKETIME=$(find /usr/lib -name libfaketimeMT.so.1 -path '*faketime*' | head -n 1)
if [ -z "$LIBFAKETIME" ]; then
  echo "libfaketime is not installed (Debian package faketime)" >&2
  exit 1
fi
bash scripts/build.sh "${PROGRAMS[@]}" test_sweep rpthost rptsweep >/dev/null
if [ "$RPT_SANITIZE" = 1 ]; then
  # The preloaded clock comes before the sanitizer's runtime.
  export RPT_ASAN_EXTRA=verify_asan_link_order=0
  . scripts/sanitizer-env.sh
fi
# The sweep runs at the offsets of DATE_SWEEP_OFFSETS (by default the first
# of DATE_OFFSETS), whether or not DATE_PROGRAMS names it.
others=()
for p in "${PROGRAMS[@]}"; do [ "$p" = test_sweep ] || others+=("$p"); done
sweepAt=" ${SWEEP_OFFSETS[*]} "
pattern="^($(IFS='|'; echo "${others[*]}"))/"
failed=0
for offset in "${OFFSETS[@]}"; do
  echo "== the clock moved $offset: $(env LD_PRELOAD="$LIBFAKETIME" FAKETIME="$offset" date -u)"
  # Every process the tests start inherits the moved clock.
  run=(env LD_PRELOAD="$LIBFAKETIME" FAKETIME="$offset" FAKETIME_DONT_FAKE_MONOTONIC=1)
  if [ ${#others[@]} -gt 0 ]; then
    "${run[@]}" ctest --test-dir "$BUILD_DIR" -R "$pattern" --output-on-failure -j "$JOBS" || failed=1
  fi
  if [[ "$sweepAt" == *" $offset "* ]]; then
    "${run[@]}" GTEST_FILTER="$SWEEP_FILTER" ctest --test-dir "$BUILD_DIR" -R '^test_sweep/' --output-on-failure \
      -j "$JOBS" || failed=1
  fi
done
exit $failed
