# cmake -DNM=<nm> -DFILES=<library;...> -P CheckCoverage.cmake
# Fails unless every library was compiled with coverage counters for the fuzzer: its code then
# registers its counters at load, which needs the fuzzer's registration function.
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${NM} ${file} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} ${file} failed: ${errors}")
  endif()
  if(NOT symbols MATCHES "__sanitizer_cov_8bit_counters_init")
    message(FATAL_ERROR "${file} has no coverage counters: the fuzzer does not see which of its branches an input takes")
  endif()
  message(STATUS "${file}: coverage counters")
endforeach()
