# Sourced by the scripts that run the sanitized tests (scripts/test.sh,
# scripts/ci-dates.sh): the options of AddressSanitizer, UndefinedBehavior-
# Sanitizer and LeakSanitizer, and the figures ctest orders the tests by.
#
# Every program the tests start inherits these: our own programs (rpthost)
# are checked like the test programs.  Programs that are not built with the
# sanitizers (Chromium, wkhtmltopdf, Python servers, sshd) ignore them.
# A report's allocation and release stacks keep five frames (thirty by
# default): unwinding at every allocation took a fifth of the processor
# time of the report tests; the stack of the faulty access stays whole.
# RPT_ASAN_EXTRA adds options (scripts/ci-dates.sh: a preloaded library
# before the sanitizer's runtime).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_init_order=1:check_initialization_order=1:detect_odr_violation=2:malloc_context_size=5${RPT_ASAN_EXTRA:+:$RPT_ASAN_EXTRA}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
# ctest starts the tests it knows to be longest first; a build folder that
# has no figures of its own yet (a clean clone) gets those of
# tests/sanitizers/shard-seconds.txt, so that the long shards do not start
# last and run alone while the other cores wait.
costs="$BUILD_DIR/Testing/Temporary/CTestCostData.txt"
if [ ! -s "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  awk '!/^#/ && NF == 2 { print $1, 1, $2 }' tests/sanitizers/shard-seconds.txt >"$costs"
fi
