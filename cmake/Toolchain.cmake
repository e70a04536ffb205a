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
