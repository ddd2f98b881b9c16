# Writes the Debian package's changelog from CHANGELOG.md.
#   CHANGELOG   CHANGELOG.md
#   PACKAGE     the package name
#   MAINTAINER  "Name <address>", who signs each entry
#   OUTPUT      the file to write (uncompressed)
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/changelog.cmake)
pelmora_read_changelog(${CHANGELOG})

set(text "")
foreach(version IN LISTS PELMORA_RELEASES)
  set(date ${PELMORA_RELEASE_${version}_DATE})
  pelmora_date_names(${date} weekday month)
  string(SUBSTRING ${date} 0 4 year)
  string(SUBSTRING ${date} 8 2 day)
  if(NOT text STREQUAL "")
    string(APPEND text "\n")
  endif()
  string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
  foreach(item IN LISTS PELMORA_RELEASE_${version}_ITEMS)
    # The item's own line breaks are kept: CHANGELOG.md's lines are short.
    string(REPLACE "\n" "\n    " item "${item}")
    string(APPEND text "  * ${item}\n")
  endforeach()
  string(APPEND text "\n -- ${MAINTAINER}  ${weekday}, ${day} ${month} ${year} 00:00:00 +0000\n")
endforeach()
pelmora_restore_text(text)
file(WRITE ${OUTPUT} "${text}")
