# Writes the Debian package's copyright file, in Debian's machine-readable
# format, from LICENSE: its copyright line and its licence text.
#   LICENSE     the LICENSE file (MIT)
#   NAME        the upstream name
#   CONTACT     "Name <address>"
#   OUTPUT      the file to write
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LICENSE} lines ENCODING UTF-8)
set(copyright "")
set(body "")
set(in_body FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(copyright ${CMAKE_MATCH_1})
  elseif(line MATCHES "^Permission is hereby granted")
    set(in_body TRUE)
  endif()
  if(in_body)
    # A continuation line of a field; an empty line is written as " .".
    if(line STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endif()
endforeach()
if(copyright STREQUAL "" OR body STREQUAL "")
  message(FATAL_ERROR "${LICENSE}: no \"Copyright (c)\" line or no MIT licence text")
endif()

# Debian calls this licence Expat, the name it gives the MIT licence's wording.
file(WRITE ${OUTPUT}
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${NAME}\n"
  "Upstream-Contact: ${CONTACT}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${copyright}\n"
  "License: Expat\n"
  "\n"
  "License: Expat\n"
  "${body}")
