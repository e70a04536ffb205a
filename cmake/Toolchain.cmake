# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false positives through std::variant, inlined memcpy and std::string at -O2/-O3.
  add_compile_options(-Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds -Wno-restrict)
endif()

# TAV_SANITIZE: a comma-separated list for -fsanitize (address,undefined or thread).
set(TAV_SANITIZE "" CACHE STRING "Sanitizers for every target")
if(TAV_SANITIZE)
  add_compile_options(-fsanitize=${TAV_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TAV_SANITIZE})
  if(TAV_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# TAV_DEBUG_INFO: how much debug information the sanitizer trees carry. "lines" (the default) is
# what a sanitizer report needs (functions, files, lines) and compiles and links about a quarter
# faster than full information; "full" keeps the flags' own -g for a debugger. It comes after
# CMAKE_CXX_FLAGS_DEBUG on the command line, and the last -g option wins.
set(TAV_DEBUG_INFO lines CACHE STRING "Debug information in sanitizer trees: lines or full")
set_property(CACHE TAV_DEBUG_INFO PROPERTY STRINGS lines full)
if(TAV_SANITIZE AND TAV_DEBUG_INFO STREQUAL "lines")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
endif()

# TAV_PROGRAMS_O0: in the sanitizer trees the test and benchmark programs compile their own sources
# without optimisation. GoogleTest bodies cost twice the compile time at -O1; the code under test,
# the libraries, keeps the build type's flags, and the sanitizers instrument -O0 code in full.
option(TAV_PROGRAMS_O0 "Compile test and benchmark sources at -O0 in sanitizer trees" ON)

# lld links the large sanitized test programs in about half the time of the default linker.
option(TAV_USE_LLD "Link with lld when it is installed" ON)
if(TAV_USE_LLD)
  find_program(TAV_LLD NAMES ld.lld)
  if(TAV_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# TAV_UNITY: the sanitizer trees compile each library's sources in batches, one compiler run per
# batch, so the headers they share are parsed and instrumented once rather than once per source:
# the libraries build in well under half the CPU time. The plain tree (scripts/run) keeps one
# compiler run per source, so a source that leans on another's includes still fails there. What a
# source declares for itself at file scope must not leak into the next one of its batch, so
# tav_library leaves out of the batches every source with a file-scope `using namespace` or
# `#define`, and a folder leaves out (SKIP_UNITY_BUILD_INCLUSION) each source whose file-local
# helpers share a name with another source's: in one batch they would clash or, worse, overload.
# Only the large, settled libraries are batched; a folder joins TAV_UNITY_LIBRARIES once its
# file-local names are unique.
if(TAV_SANITIZE)
  set(tav_unity_default ON)
else()
  set(tav_unity_default OFF)
endif()
option(TAV_UNITY "Compile the libraries in batches of sources (sanitizer trees)" ${tav_unity_default})
set(TAV_UNITY_BATCH 8 CACHE STRING "Sources per batch when TAV_UNITY is on")
set(TAV_UNITY_LIBRARIES tav_rtl tav_winbase tav_win tav_gdi tav_io tav_vcl tav_devicelink tav_settings
    tav_skin tav_lookandfeel tav_bars tav_app)

# TAV_FUZZ: a clang build that makes only the libFuzzer targets.
option(TAV_FUZZ "Build libFuzzer targets (clang only)" OFF)
if(TAV_FUZZ)
  # Libraries under a fuzz target get coverage counters too, or the fuzzer explores only the harness.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
# TAV_TSAN_ONLY: a ThreadSanitizer build that makes only the tests marked TSAN.
option(TAV_TSAN_ONLY "Build only the tests marked for ThreadSanitizer" OFF)

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(PkgConfig REQUIRED)
