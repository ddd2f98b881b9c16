# Runs pelmora-run with --feedback into a fresh folder and compares every
# file written there with the checked-in folder, names included.
#   PROGRAM   the executable
#   ARGS      its arguments before --feedback, separated by "|"
#   FOLDER    the folder to write (removed first)
#   EXPECTED  the folder of expected feedback files
#   EXIT      the expected exit status
string(REPLACE "|" ";" arguments "${ARGS}")
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${PROGRAM}" ${arguments} --feedback "${FOLDER}"
  OUTPUT_QUIET ERROR_VARIABLE errText RESULT_VARIABLE status)
if(NOT status STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\n${errText}")
endif()
file(GLOB written RELATIVE "${FOLDER}" "${FOLDER}/*")
file(GLOB expected RELATIVE "${EXPECTED}" "${EXPECTED}/*")
list(SORT written)
list(SORT expected)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "feedback files ${written}, expected ${expected}")
endif()
foreach(name IN LISTS expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${FOLDER}/${name}" "${EXPECTED}/${name}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${FOLDER}/${name} differs from ${EXPECTED}/${name}")
  endif()
endforeach()
