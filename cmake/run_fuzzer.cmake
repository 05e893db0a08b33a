# Runs the request fuzzer for a bounded time from the seed corpus; any finding (crash, sanitizer
# report, leak, timeout) fails. New inputs go to a corpus in the build folder, never to the seeds.
# Run: cmake -DFUZZER=... -DSEEDS=... -DDICTIONARY=... -DWORK=... -DSECONDS=... -P run_fuzzer.cmake
cmake_minimum_required(VERSION 3.25)

foreach(name IN ITEMS FUZZER SEEDS DICTIONARY WORK SECONDS)
  if(NOT ${name})
    message(FATAL_ERROR "run_fuzzer: pass -D${name}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/findings")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 "-dict=${DICTIONARY}" "-artifact_prefix=${WORK}/findings/"
          "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the request fuzzer found a fault (exit ${status}); the input is in "
                      "${WORK}/findings/")
endif()
