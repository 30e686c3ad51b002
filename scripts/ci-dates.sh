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
#   bash scripts/ci-dates.sh                  what CI runs (sanitized build):
#                                             the database bodies on both
#                                             back ends
#   DATE_PROGRAMS="test_db test_host test_growth test_schedule_list test_schedule_interval test_sweep" \
#     bash scripts/ci-dates.sh                 the host's demo runs and the sweep too
#   DATE_OFFSETS="+45d" bash scripts/ci-dates.sh
#
# Under the preloaded clock the sanitized programs take several times their
# processor time, so CI runs the database bodies only; the host's runs and
# the sweep are for a run by hand.  The sweep runs as stored and as one user
# of narrow rights (jsmith, 2): the other users' runs show the same pages
# with fewer rows.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
export RPT_SANITIZE=${RPT_SANITIZE:-1}
. scripts/build-env.sh
OFFSETS=(${DATE_OFFSETS:-+7d +60d +365d})
PROGRAMS=(${DATE_PROGRAMS:-test_db})
SWEEP_FILTER=${DATE_SWEEP_FILTER:-'Sweep.*:SweepChecks.*:DemoUsers/SweepAsUser.EveryDemoTask/user_2'}
LIBFAKETIME=$(find /usr/lib -name libfaketimeMT.so.1 -path '*faketime*' | head -n 1)
if [ -z "$LIBFAKETIME" ]; then
  echo "libfaketime is not installed (Debian package faketime)" >&2
  exit 1
fi
bash scripts/build.sh "${PROGRAMS[@]}" rpthost rptsweep >/dev/null
if [ "$RPT_SANITIZE" = 1 ]; then
  # The preloaded clock comes before the sanitizer's runtime.
  export RPT_ASAN_EXTRA=verify_asan_link_order=0
  . scripts/sanitizer-env.sh
fi
others=()
for p in "${PROGRAMS[@]}"; do [ "$p" = test_sweep ] || others+=("$p"); done
pattern="^($(IFS='|'; echo "${others[*]}"))/"
failed=0
for offset in "${OFFSETS[@]}"; do
  echo "== the clock moved $offset: $(env LD_PRELOAD="$LIBFAKETIME" FAKETIME="$offset" date -u)"
  # Every process the tests start inherits the moved clock.
  run=(env LD_PRELOAD="$LIBFAKETIME" FAKETIME="$offset" FAKETIME_DONT_FAKE_MONOTONIC=1)
  if [ ${#others[@]} -gt 0 ]; then
    "${run[@]}" ctest --test-dir "$BUILD_DIR" -R "$pattern" --output-on-failure -j "$JOBS" || failed=1
  fi
  if printf '%s\n' "${PROGRAMS[@]}" | grep -qx test_sweep; then
    "${run[@]}" GTEST_FILTER="$SWEEP_FILTER" ctest --test-dir "$BUILD_DIR" -R '^test_sweep/' --output-on-failure \
      -j "$JOBS" || failed=1
  fi
done
exit $failed
