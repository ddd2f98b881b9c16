# Makes program files whose names and labels hold control characters and a
# backslash, which a checkout cannot hold, then runs pelmora-run on them as
# run_golden.cmake does. Run in OUTPUT_DIR, so the names begin "hostile/".
#   PROGRAM, NAME, OUTPUT_DIR, EXPECTED, EXPECTED_ERR, EXIT  as run_golden.cmake
#   MODEL     a program that passes ASSIGNMENT
#   ASSIGNMENT  optional: grade the files against it
string(ASCII 27 escape)
string(ASCII 127 delete)
set(dir hostile)
file(REMOVE_RECURSE ${OUTPUT_DIR}/${dir})
file(MAKE_DIRECTORY ${OUTPUT_DIR}/${dir})
file(READ ${MODEL} model)
# A line break that would forge a report line, a tab and a carriage return,
# a backslash, an escape sequence (no brackets, which a CMake list keeps
# together), and a program whose label holds one.
set(forged "${dir}/a.pel  4\nb.pel")
set(blanks "${dir}/tab\tcr\r.pel")
set(backslash "${dir}/back\\x41.pel")
set(colour "${dir}/esc${escape}c.pel")
set(label "${dir}/label.pel")
file(WRITE "${OUTPUT_DIR}/${forged}" "${model}")
file(WRITE "${OUTPUT_DIR}/${blanks}" "${model}")
file(WRITE "${OUTPUT_DIR}/${backslash}" "${model}")
file(WRITE "${OUTPUT_DIR}/${colour}" "${model}")
file(WRITE "${OUTPUT_DIR}/${label}" "    stop\nA${escape}c${delete} 1\n")
set(ARGS "${forged}|${blanks}|${backslash}|${colour}|${label}|${dir}/gone\n.pel")
if(ASSIGNMENT)
  set(ARGS "--assignment|${ASSIGNMENT}|${ARGS}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/run_golden.cmake)
