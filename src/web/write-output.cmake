# Runs a program under node and writes what it prints into a file.
# Run with -DNODE=... -DPROGRAM=... -DOUTPUT=...
execute_process(COMMAND ${NODE} ${PROGRAM} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
