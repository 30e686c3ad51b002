#!/usr/bin/env bash
# Installs the packages, builds the library and the host (nothing else),
# creates the demo installation and runs one report job through the host on
# the embedded demo database.  Arguments go to "rpthost run" (e.g. --task 2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh rpthost
. scripts/build-env.sh
exec "$BUILD_DIR/rpthost" run --home "$BUILD_DIR/demo-home" "$@"
