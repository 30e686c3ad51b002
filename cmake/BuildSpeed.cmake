# Build options that change how the tree is compiled, not what it does.
#
#   RPT_SANITIZE=ON    AddressSanitizer and UndefinedBehaviorSanitizer on every
#                      target, at -O1 (vptr checks left out: Debian's SOCI has
#                      no type information for them).  scripts/test.sh sets it
#                      with RPT_SANITIZE=1.
#   RPT_SANITIZE=thread
#                      ThreadSanitizer on every target, at -O1 (build-tsan/,
#                      RPT_SANITIZE=thread in the scripts): CI builds only
#                      what the threaded tests need (scripts/tsan.sh).
#   RPT_DEBUG_INFO=OFF no debug information (CI builds: a third less compile
#                      time, and far less to link).
#   RPT_PCH=OFF        no precompiled headers (on by default: the standard
#                      library headers are most of what every file parses).
#
# The fastest linker Debian has is used where it is installed (mold, then lld).
include(CheckLinkerFlag)

set(RPT_SANITIZE OFF CACHE STRING
    "Sanitizers: OFF, ON (AddressSanitizer and UndefinedBehaviorSanitizer) or thread (ThreadSanitizer)")
option(RPT_DEBUG_INFO "Build with debug information" ON)
option(RPT_PCH "Precompile the standard and test-framework headers" ON)

set(_rpt_opt "-O2")
if(RPT_SANITIZE)
  # -O1: the sanitizers' checks make -O2 code generation about twice as slow
  # to compile, for little gain in a test build.
  set(_rpt_opt "-O1")
  if(RPT_SANITIZE STREQUAL "thread")
    set(_rpt_checks "thread")
    set(_rpt_san "-fsanitize=thread")
  else()
    set(_rpt_checks "address,undefined")
    set(_rpt_san "-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined")
  endif()
  string(APPEND CMAKE_C_FLAGS " ${_rpt_san} -fno-omit-frame-pointer")
  string(APPEND CMAKE_CXX_FLAGS " ${_rpt_san} -fno-omit-frame-pointer")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=${_rpt_checks}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=${_rpt_checks}")
endif()
set(_rpt_g "")
if(RPT_DEBUG_INFO)
  set(_rpt_g " -g")
endif()
foreach(_lang C CXX)
  set(CMAKE_${_lang}_FLAGS_RELWITHDEBINFO "${_rpt_opt}${_rpt_g} -DNDEBUG")
endforeach()

foreach(_ld mold lld)
  check_linker_flag(CXX "-fuse-ld=${_ld}" RPT_HAVE_LD_${_ld})
  if(RPT_HAVE_LD_${_ld})
    add_link_options("-fuse-ld=${_ld}")
    break()
  endif()
endforeach()

# ccache keeps precompiled headers usable only with these relaxations.
if(CCACHE_PROGRAM)
  foreach(_lang C CXX)
    set(CMAKE_${_lang}_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
  endforeach()
endif()

# The standard headers that the report code's common headers pull into every
# file (strings, containers, functional, chrono, threads).
set(RPT_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <cctype> <cerrno> <chrono> <climits> <cstddef> <cstdint>
  <cstdio> <cstdlib> <cstring> <ctime> <functional> <initializer_list> <list> <map>
  <memory> <mutex> <set> <sstream> <string> <thread> <tuple> <unordered_map>
  <unordered_set> <utility> <vector>)

# Precompiles the standard headers for target (a library or program of ours).
function(rpt_precompile_std target)
  if(RPT_PCH)
    target_precompile_headers(${target} PRIVATE ${RPT_PCH_STD_HEADERS})
  endif()
endfunction()
# (Test programs are compiled at -O0: see tests/CMakeLists.txt.)
