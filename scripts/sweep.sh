#!/usr/bin/env bash
# Runs every report task of the demo database through the host, once each in
# its own format, on one new installation, and checks everything a user
# would look at (statuses, catalogue texts, mark-up, HTML tables and whole
# pages, delimited text, XML, empty files and listed folders, columns empty
# in every row, numbers where a word belongs, secrets, HTML pages as a
# browser parses them: html5lib, Debian's python3-html5lib): one line per
# task, then the problems.
# Exit code 0 when everything is as expected.
#
#   scripts/sweep.sh [--parallel N] [--keep] [--home DIR] [--as-user N]
#
# --as-user N runs every task as user N (UMUsers.id: the task's owner, its
# user and its options' user set to N) and checks besides that no output
# names a client, storage policy, library or media agent that N may not see
# (the hidden names come from the demo database's rights views; the table of
# exceptions is printed first).
#
# Builds what it needs into build/ (or $BUILD_DIR; build-asan/ with
# RPT_SANITIZE=1) first, unless
# SWEEP_NO_BUILD=1.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-env.sh
if [ "${SWEEP_NO_BUILD:-0}" != 1 ]; then
  bash scripts/build.sh reportserver rpthost rptsweep >/dev/null
fi
exec "$BUILD_DIR/tests/rptsweep" "$@"
