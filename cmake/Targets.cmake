# Helpers that keep each folder's CMakeLists.txt to a few lines.

add_custom_target(tav_tsan_tests)
add_custom_target(tav_fuzz_targets)

# tav_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library (shared in the sanitizer trees, see TAV_SHARED); every header is included from
# the repository root ("platform/rtl/...").
function(tav_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(TAV_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(TAV_SANITIZE AND name IN_LIST TAV_HOT_LIBRARIES)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  if(TAV_UNITY AND name IN_LIST TAV_UNITY_LIBRARIES)
    tav_unity(${name} ${ARG_SOURCES})
  endif()
endfunction()

# Batches a library's sources (see TAV_UNITY in cmake/Toolchain.cmake), leaving out the sources
# whose file-scope using-directives or macros would change what the next source of a batch means.
function(tav_unity name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAV_UNITY_BATCH})
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(STRINGS ${path} leaks REGEX "^(using namespace |#[ \t]*define )")
    if(leaks)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# The sources of a test or benchmark program: see TAV_PROGRAMS_O0 in cmake/Toolchain.cmake.
function(tav_program_options name)
  if(TAV_SANITIZE AND TAV_PROGRAMS_O0)
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# TAV_SOURCE_DIR, the clone's path, for the test and benchmark sources that read files of the
# repository. Only those get it: on every command line it would make ccache hash each clone's
# compiles differently, and a fresh clone would miss on every one.
function(tav_source_dir)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(STRINGS ${path} uses REGEX "TAV_SOURCE_DIR")
    if(uses)
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS TAV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()

# The precompiled header every test program reuses (TAV_TEST_PCH in cmake/Toolchain.cmake). Its
# flags are the test programs' own, or clang refuses to reuse it.
if(TAV_TEST_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tav_test_pch.cpp CONTENT "")
  add_library(tav_test_pch OBJECT ${CMAKE_BINARY_DIR}/tav_test_pch.cpp)
  target_link_libraries(tav_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(tav_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <chrono> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <string> <thread> <vector>)
  target_compile_options(tav_test_pch PRIVATE -Xclang -fno-pch-timestamp)
  tav_program_options(tav_test_pch)
  # The header records the clone's paths, so ccache would hash every clone's differently and a
  # fresh clone would miss on every test source. It hashes this checksum of what went into the
  # header instead (CCACHE_PCH_EXTSUM=1 in scripts/build-env.sh): the preprocessed headers, which change
  # whenever an installed header does.
  set(pch_dir ${CMAKE_BINARY_DIR}/CMakeFiles/tav_test_pch.dir)
  set(TAV_TEST_PCH_HEADER ${pch_dir}/cmake_pch.hxx)
  add_custom_command(OUTPUT ${pch_dir}/cmake_pch.hxx.pch.sum
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -E -P -x c++ -Wno-pragma-system-header-outside-header
      -o cmake_pch.hxx.ii cmake_pch.hxx
    COMMAND sh -c "cksum < cmake_pch.hxx.ii > cmake_pch.hxx.pch.sum"
    DEPENDS ${pch_dir}/cmake_pch.hxx.pch
    WORKING_DIRECTORY ${pch_dir}
    VERBATIM)
  add_custom_target(tav_test_pch_sum DEPENDS ${pch_dir}/cmake_pch.hxx.pch.sum)
endif()

# About the seconds the slowest test programs take on their own (ASan, one core). `ctest -j` starts
# the costly ones first; a tree that ran before uses its own timings instead, a fresh clone these.
# One list here rather than an argument on each folder's line, so that those lines stay as they are.
set(TAV_TEST_COSTS
  test_app=9 test_app_x11=8 test_app_x11_keys=8 test_app_x11_picture=6 test_app_pages=5 test_app_rereads=5 test_vcl_lists=5 test_display_x11=5 test_serial_manager=4
  test_settings_model=4 test_register_store_threads=3 test_vcl_panels=3 test_usb_master=2
  test_vcl_treeview=2 test_mbus_rtu=2)

# tav_test(<name> SOURCES ... [DEPS ...] [TSAN] [LABELS ...] [TIMEOUT s] [COST n])
# A GoogleTest program, run by ctest as one entry: starting a sanitized program once per case
# cost more than most cases themselves. Its cases run in their declared order (never shuffled), so
# each must leave the process as it found it; on a failure the output names the failing case.
# COST overrides the program's entry in TAV_TEST_COSTS. TSAN also runs it in the ThreadSanitizer
# build.
function(tav_test name)
  cmake_parse_arguments(ARG "TSAN" "TIMEOUT;COST" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_COST)
    foreach(entry IN LISTS TAV_TEST_COSTS)
      if(entry MATCHES "^${name}=(.+)$")
        set(ARG_COST ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
  if(TAV_TSAN_ONLY AND NOT ARG_TSAN)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(labels ${ARG_LABELS})
  if(TAV_TSAN_ONLY)
    list(APPEND labels tsan)
    add_dependencies(tav_tsan_tests ${name})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  tav_program_options(${name})
  tav_source_dir(${ARG_SOURCES})
  if(TAV_TEST_PCH)
    # The driver's -include finds the header's .pch beside it; unlike CMake's own reuse, which
    # passes the paths behind -Xclang, ccache sees the path and hashes it relative to the clone.
    target_compile_options(${name} PRIVATE -include ${TAV_TEST_PCH_HEADER})
    add_dependencies(${name} tav_test_pch_sum)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle=0 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # Tests never read or write the real user's settings store.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
  # A program whose tests under Xvfb skipped for want of Xvfb did not pass: ctest says skipped.
  # (Under CI=true the missing Xvfb fails instead; see tests/support/x11/XvfbServer.h.)
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "Xvfb is not installed")
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
endfunction()

# tav_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program, built but never run by the tests.
function(tav_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TAV_TSAN_ONLY OR NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
  tav_program_options(${name})
  tav_source_dir(${ARG_SOURCES})
endfunction()

# tav_fuzz(<name> SOURCES ... [DEPS ...] [COVER ...] [CORPUS dir] [SECONDS n])
# The sources define LLVMFuzzerTestOneInput. With TAV_FUZZ this is a libFuzzer program run for
# SECONDS; otherwise it replays the corpus under the build's sanitizers. COVER names libraries
# beneath DEPS whose code the target exercises (a reader that a program library calls), so that
# they get coverage counters as DEPS do.
function(tav_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;DEPS;COVER" ${ARGN})
  if(TAV_TSAN_ONLY)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 5)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(TAV_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tav_fuzz_targets ${name})
    # The libraries a target names get coverage counters too, or the fuzzer explores only the
    # harness; the libraries beneath them are left as the tests build them unless COVER names
    # them. A test checks that each carries the counters.
    set(covered)
    foreach(dep IN LISTS ARG_DEPS ARG_COVER)
      if(TARGET ${dep})
        get_target_property(imported ${dep} IMPORTED)
        if(NOT imported)
          target_compile_options(${dep} PRIVATE -fsanitize=fuzzer-no-link)
          list(APPEND covered $<TARGET_FILE:${dep}>)
        endif()
      endif()
    endforeach()
    if(covered)
      add_test(NAME ${name}_coverage
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DFILES=${covered}"
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckCoverage.cmake)
    endif()
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${name}
      COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 ${workdir} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120 COST ${ARG_SECONDS})
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
