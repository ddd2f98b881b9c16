# Grades one exercise's solution with pelmora-run and checks the exit status.
#   PROGRAM     the executable
#   ASSIGNMENT  the assignment file
#   SOLUTION    the program file graded
#   EXIT        0: every case must pass; 1: some case must fail while the
#               program still assembles and passes at least one case, as a
#               typical mistake does
execute_process(COMMAND "${PROGRAM}" --assignment "${ASSIGNMENT}" "${SOLUTION}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\n${out}${err}")
endif()
if(EXIT STREQUAL "1")
  if(NOT out MATCHES "合格ケース ([0-9]+)/[0-9]+")
    message(FATAL_ERROR "no score in the report\n${out}")
  endif()
  if(CMAKE_MATCH_1 EQUAL 0)
    message(FATAL_ERROR "passes no case at all\n${out}")
  endif()
endif()
