# Runs pelmora-run once and compares what it wrote with the checked-in files.
#   PROGRAM   the executable
#   ARGS      its arguments, separated by "|"
#   ENVIRONMENT  optional: var=value (set) or var= (unset) entries, separated by "|"
#   NAME      the case name: writes NAME.out and NAME.err in OUTPUT_DIR
#   EXPECTED  the expected standard output file
#   EXPECTED_ERR  optional: the expected standard error file (else it must be empty)
#   EXIT      the expected exit status
string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(env_args "")
foreach(entry IN LISTS environment)
  if(entry MATCHES "^([^=]+)=$")
    list(APPEND env_args "--unset=${CMAKE_MATCH_1}")
  else()
    list(APPEND env_args "${entry}")
  endif()
endforeach()
set(out "${OUTPUT_DIR}/${NAME}.out")
set(err "${OUTPUT_DIR}/${NAME}.err")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${env_args} "${PROGRAM}" ${arguments}
  OUTPUT_FILE "${out}" ERROR_FILE "${err}" RESULT_VARIABLE status)
if(NOT status STREQUAL "${EXIT}")
  file(READ "${err}" errText)
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\n${errText}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol "${out}" "${EXPECTED}"
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "standard output ${out} differs from ${EXPECTED}")
endif()
if(EXPECTED_ERR)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol "${err}" "${EXPECTED_ERR}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "standard error ${err} differs from ${EXPECTED_ERR}")
  endif()
else()
  file(SIZE "${err}" errSize)
  if(NOT errSize EQUAL 0)
    file(READ "${err}" errText)
    message(FATAL_ERROR "unexpected standard error:\n${errText}")
  endif()
endif()
