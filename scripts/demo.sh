#!/usr/bin/env bash
# Installs the packages, builds, creates the demo installation and runs one
# report job through the host on the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
exec "$BUILD_DIR/rpthost" run --home "$BUILD_DIR/demo-home" "$@"
