#!/usr/bin/env bash
# Runs every report task of the demo database through the host, once each in
# its own format, on one new installation, and checks everything a user
# would look at (statuses, catalogue texts, mark-up, HTML tables, delimited
# text, XML, empty files, secrets): one line per task, then the problems.
# Exit code 0 when everything is as expected.
#
#   scripts/sweep.sh [--parallel N] [--keep] [--home DIR]
#
# Builds what it needs into build/ (or $BUILD_DIR) first, unless
# SWEEP_NO_BUILD=1.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ "${SWEEP_NO_BUILD:-0}" != 1 ]; then
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  fi
  cmake --build "$BUILD_DIR" --target reportserver rpthost rptsweep >/dev/null
fi
exec "$BUILD_DIR/tests/rptsweep" "$@"
