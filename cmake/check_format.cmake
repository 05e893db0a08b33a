# Every source of host/src and host/tests is formatted as the repository's .clang-format says.
# Run: cmake -DROOT_DIR=<repository> -P check_format.cmake
# Without clang-format the check is skipped (CTest reads the skip from the message).
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT_DIR OR NOT IS_DIRECTORY "${ROOT_DIR}/host")
  message(FATAL_ERROR "check_format: pass -DROOT_DIR=<repository>")
endif()
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT CLANG_FORMAT)
  message(NOTICE "clang-format is not installed: format rule skipped (install clang-format 14)")
  return()
endif()

file(GLOB_RECURSE sources
  "${ROOT_DIR}/host/src/*.hpp" "${ROOT_DIR}/host/src/*.cpp" "${ROOT_DIR}/host/src/*.inc"
  "${ROOT_DIR}/host/tests/*.hpp" "${ROOT_DIR}/host/tests/*.cpp")
# Written by host/tools/make_lowercase_table.py, one table row per line: the generator owns its
# layout, and it is not read by people.
list(FILTER sources EXCLUDE REGEX "/host/src/base/lowercase_table\\.inc$")
list(SORT sources)

execute_process(
  COMMAND "${CLANG_FORMAT}" --dry-run -Werror --style=file ${sources}
  WORKING_DIRECTORY "${ROOT_DIR}"
  RESULT_VARIABLE status
  ERROR_VARIABLE report)
if(status EQUAL 0)
  list(LENGTH sources checked)
  message(STATUS "format rule holds in ${checked} files")
  return()
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version
  OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" findings "${report}")
set(unformatted "")
foreach(finding IN LISTS findings)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" file "${finding}")
  file(RELATIVE_PATH shown "${ROOT_DIR}" "${file}")
  list(APPEND unformatted "${shown}")
endforeach()
list(REMOVE_DUPLICATES unformatted)
if(unformatted STREQUAL "")
  message(FATAL_ERROR "format rule \"clang-format --style=file\": clang-format failed (${version}):\n"
                      "${report}")
endif()
foreach(file IN LISTS unformatted)
  message(NOTICE "format rule \"clang-format --style=file (.clang-format)\": ${file} is not formatted")
endforeach()
list(LENGTH unformatted count)
list(JOIN unformatted " " names)
message(FATAL_ERROR "${count} file(s) differ from ${version}; run: clang-format -i ${names}")
