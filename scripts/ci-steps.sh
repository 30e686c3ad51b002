# The steps of a CI run, in order, sourced by .ci/run and scripts/ci-time.sh:
# a name and the command line of each.  The README's test command comes last,
# so that its ctest summary is the run's closing line.  Every test program
# fails when one of its tests was skipped and is not on the short list in
# tests/support/TestMain.cpp, so a test cannot pass CI by skipping.
CI_STEP_NAMES=(install fuzz thread-sanitizer sanitized-tests)
CI_STEP_COMMANDS=(
  "bash scripts/install-deps.sh"
  "bash scripts/fuzz.sh"
  "bash scripts/tsan.sh"
  "RPT_SANITIZE=1 bash scripts/test.sh"
)
