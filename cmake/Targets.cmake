# Helpers that keep each folder's CMakeLists.txt to a few lines.
include(GoogleTest)

add_custom_target(tav_tsan_tests)
add_custom_target(tav_fuzz_targets)

# tav_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library; every header is included from the repository root ("platform/rtl/...").
function(tav_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# The sources of a test or benchmark program: see TAV_PROGRAMS_O0 in cmake/Toolchain.cmake.
function(tav_program_options name)
  if(TAV_SANITIZE AND TAV_PROGRAMS_O0)
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# tav_test(<name> SOURCES ... [DEPS ...] [TSAN] [LABELS ...] [TIMEOUT s])
# A GoogleTest program; each test case becomes one ctest entry. TSAN also runs it in the
# ThreadSanitizer build.
function(tav_test name)
  cmake_parse_arguments(ARG "TSAN" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(TAV_FUZZ)
    return()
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
  # Tests never read or write the real user's settings store.
  set(properties TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
  if(labels)
    list(APPEND properties LABELS "${labels}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  tav_program_options(${name})
  target_compile_definitions(${name} PRIVATE TAV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

# tav_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program, built but never run by the tests.
function(tav_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TAV_FUZZ OR TAV_TSAN_ONLY OR NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
  tav_program_options(${name})
  target_compile_definitions(${name} PRIVATE TAV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# tav_fuzz(<name> SOURCES ... [DEPS ...] [CORPUS dir] [SECONDS n])
# The sources define LLVMFuzzerTestOneInput. In the clang fuzz build this is a libFuzzer program
# run for SECONDS; in the ordinary build it replays the corpus under the build's sanitizers.
function(tav_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;DEPS" ${ARGN})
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
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${name}
      COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 ${workdir} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
