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
# without optimisation. GoogleTest bodies cost twice the compile time at -O1, and the sanitizers
# instrument -O0 code in full. scripts/test configures both its trees at -O0 throughout, but for
# the libraries named in TAV_HOT_LIBRARIES; this keeps the programs at -O0 in a tree configured
# with more.
option(TAV_PROGRAMS_O0 "Compile test and benchmark sources at -O0 in sanitizer trees" ON)

# TAV_HOT_LIBRARIES: libraries whose loops the tests spend their time in keep -O1 in the sanitizer
# trees. Everything else compiles faster at -O0 than the tests it would save; the drawing library
# is the exception: its pixel loops under ASan make the drawing tests half again as slow at -O0.
set(TAV_HOT_LIBRARIES tav_gdi)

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
# `#define`. Any other source may share a batch with its neighbours, so file-local names are unique
# within a library: in one batch two helpers of one name would clash or, worse, overload. A helper
# two sources need alike lives once in a small header of their folder.
if(TAV_SANITIZE)
  set(tav_unity_default ON)
else()
  set(tav_unity_default OFF)
endif()
option(TAV_UNITY "Compile the libraries in batches of sources (sanitizer trees)" ${tav_unity_default})
set(TAV_UNITY_BATCH 8 CACHE STRING "Sources per batch when TAV_UNITY is on")
set(TAV_UNITY_LIBRARIES tav_rtl tav_base tav_classes tav_data tav_win tav_gdi tav_io tav_stdwin tav_vcl
    tav_dbctrls tav_devicelink tav_settings
    tav_skin tav_lookandfeel tav_bars tav_app)

# TAV_SHARED: the sanitizer trees make every library a shared object. A test program then links
# only its own objects against a few .so files instead of copying every sanitized archive member
# it reaches: the test programs link in under half the time.
option(TAV_SHARED "Build the libraries as shared objects (sanitizer trees)" ${tav_unity_default})

# TAV_TEST_PCH: the test programs share one precompiled header of GoogleTest and the standard
# headers they use, parsed once instead of once per test source (see tav_test_pch for how ccache
# reuses it). In the clang tree only: the g++ TSan tree builds too few test programs to pay for it.
if(TAV_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(tav_pch_default ON)
else()
  set(tav_pch_default OFF)
endif()
option(TAV_TEST_PCH "Precompile the test programs' common headers" ${tav_pch_default})

# TAV_FUZZ: the fuzz targets are libFuzzer programs (clang only), built and run beside the tests;
# without it they replay their corpus under the tree's sanitizers. Coverage counters go only into
# the fuzz targets' own sources and the libraries they name (see tav_fuzz), so the rest of the tree
# is built as the tests need it.
option(TAV_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
if(TAV_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TAV_FUZZ needs clang (CC=clang CXX=clang++)")
endif()
# TAV_TSAN_ONLY: a ThreadSanitizer build that makes only the tests marked TSAN.
option(TAV_TSAN_ONLY "Build only the tests marked for ThreadSanitizer" OFF)

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(PkgConfig REQUIRED)
