# Sourced by the build and test scripts: the build folder and job count.
# RPT_SANITIZE=1 selects the sanitized build (build-asan/ unless BUILD_DIR
# names another), RPT_SANITIZE=thread the ThreadSanitizer build (build-tsan/).
if [ "${RPT_SANITIZE:-0}" = 1 ]; then
  BUILD_DIR=${BUILD_DIR:-build-asan}
elif [ "${RPT_SANITIZE:-0}" = thread ]; then
  BUILD_DIR=${BUILD_DIR:-build-tsan}
else
  BUILD_DIR=${BUILD_DIR:-build}
fi
JOBS=${JOBS:-$(nproc)}
export BUILD_DIR JOBS
