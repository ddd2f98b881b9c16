# Finishes a manual page in roff, as written by hand or by go-md2man:
# - the .TH line gets the page's name, section, date and source, so that the
#   version and the date come from the build, not from the page's text;
# - a page with tables announces them (the first line '\" t), so that man
#   runs tbl on it; go-md2man writes tables without it;
# - in literal blocks (.nf to .fi) a line that begins with "." or "'" is
#   kept as text, where go-md2man would leave it to be read as a request;
# - a table's last column takes the width the page leaves (tbl's "x"), where
#   go-md2man's tables would wrap long texts in a narrow column;
# - a Japanese page (LANGUAGE ja) loads groff's Japanese line breaking,
#   which may break between any two characters, and is set ragged right,
#   since a line without spaces cannot be stretched.
#   INPUT    the roff file
#   NAME     the page's name as its heading shows it, e.g. PELMORA-RUN
#   SECTION  the manual section, e.g. 1
#   DATE     the date, YYYY-MM-DD
#   SOURCE   e.g. "Pelmora 1.1"
#   OUTPUT   the file to write
#   LANGUAGE optional: ja for a Japanese page
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/text_lines.cmake)
pelmora_read_lines(${INPUT} lines)

set(text "")
set(literal FALSE)
set(titled FALSE)
set(tables FALSE)
set(table_format FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\.TH( |$)")
    set(line ".TH \"${NAME}\" \"${SECTION}\" \"${DATE}\" \"${SOURCE}\" \"User Commands\"")
    if(LANGUAGE STREQUAL "ja")
      string(APPEND line "\n.mso ja.tmac\n.ad l")
    endif()
    set(titled TRUE)
  elseif(line MATCHES "^\\.nf( |$)")
    set(literal TRUE)
  elseif(line MATCHES "^\\.fi( |$)")
    set(literal FALSE)
  elseif(literal AND line MATCHES "^[.']")
    set(line "\\&${line}")
  elseif(line MATCHES "^\\.TS( |$)")
    set(tables TRUE)
    set(table_format TRUE)
  elseif(table_format AND line MATCHES "^[lcrnx ]+\\.? *$")
    # A format line; the one ending in "." is the last.
    if(line MATCHES "\\.")
      set(table_format FALSE)
    endif()
    string(REGEX REPLACE "([lcrn])x?( *\\.? *)$" "\\1x\\2" line "${line}")
  endif()
  string(APPEND text "${line}\n")
endforeach()
if(NOT titled)
  message(FATAL_ERROR "${INPUT}: no .TH line")
endif()
if(tables AND NOT text MATCHES "^'\\\\\" t")
  set(text "'\\\" t\n${text}")
endif()
pelmora_restore_text(text)
file(WRITE ${OUTPUT} "${text}")
