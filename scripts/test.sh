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
  . scripts/sanitizer-env.sh
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
