# Runs pelmora-run with its standard output on /dev/full: status 74 and the
# message on standard error.
execute_process(COMMAND "${PROGRAM}" sample.pel OUTPUT_FILE /dev/full ERROR_VARIABLE err
                RESULT_VARIABLE status)
if(NOT status EQUAL 74)
  message(FATAL_ERROR "exit status ${status}, expected 74\n${err}")
endif()
if(NOT err STREQUAL "pelmora-run: 標準出力に書き込めません\n")
  message(FATAL_ERROR "unexpected standard error: ${err}")
endif()
