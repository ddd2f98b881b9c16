# Writes the AppStream metadata from its template, with one release entry for
# each release of CHANGELOG.md.
#   TEMPLATE   the .metainfo.xml.in file
#   CHANGELOG  CHANGELOG.md
#   OUTPUT     the file to write
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/changelog.cmake)
pelmora_read_changelog(${CHANGELOG})

set(releases "")
foreach(version IN LISTS PELMORA_RELEASES)
  string(APPEND releases
         "    <release version=\"${version}\" date=\"${PELMORA_RELEASE_${version}_DATE}\">\n"
         "      <description>\n        <ul>\n")
  foreach(item IN LISTS PELMORA_RELEASE_${version}_ITEMS)
    pelmora_restore_text(item)
    # One line of plain text: AppStream's markup has no code spans.
    string(REPLACE "\n" " " item "${item}")
    string(REPLACE "`" "" item "${item}")
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(APPEND releases "          <li>${item}</li>\n")
  endforeach()
  string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
endforeach()
string(REGEX REPLACE "\n$" "" PELMORA_RELEASES_XML "${releases}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
