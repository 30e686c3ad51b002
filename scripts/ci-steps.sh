# The steps of a CI run, in order, sourced by .ci/run and scripts/ci-time.sh:
# a name and the command line of each.  The README's test command comes last,
# so that its ctest summary is the run's closing line.
CI_STEP_NAMES=(install fuzz sanitized-tests)
CI_STEP_COMMANDS=(
  "bash scripts/install-deps.sh"
  "bash scripts/fuzz.sh"
  "RPT_SANITIZE=1 bash scripts/test.sh"
)
