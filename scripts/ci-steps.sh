# The steps of a CI run, in order, sourced by .ci/run and scripts/ci-time.sh:
# a name and the command line of each.  The README's test command comes last,
# so that its ctest summary is the run's closing line.  Every test program
# fails when one of its tests was skipped and is not on the short list in
# tests/support/TestMain.cpp, so a test cannot pass CI by skipping.  The
# date step runs the database bodies on both back ends, the host's growth and
# schedule runs and the sweep again with the clock moved ahead
# (scripts/ci-dates.sh); it builds what it runs into the
# sanitized build folder, which the last step then completes.
CI_STEP_NAMES=(install fuzz thread-sanitizer dates sanitized-tests)
CI_STEP_COMMANDS=(
  "bash scripts/install-deps.sh"
  "bash scripts/fuzz.sh"
  "bash scripts/tsan.sh"
  "bash scripts/ci-dates.sh"
  "RPT_SANITIZE=1 bash scripts/test.sh"
)
