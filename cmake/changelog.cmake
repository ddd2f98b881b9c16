# Reads CHANGELOG.md, the one source of the release history. A release is a
# heading "## VERSION - YYYY-MM-DD" followed by "- " items; an item goes on
# over lines indented by two spaces. Other lines are ignored.
#
# pelmora_read_changelog(<file>) sets in the caller's scope:
#   PELMORA_RELEASES               the versions, newest first
#   PELMORA_RELEASE_<version>_DATE its date, YYYY-MM-DD
#   PELMORA_RELEASE_<version>_ITEMS its items, each a text whose lines are
#                                  joined by a line feed
# The items hold ";", "[" and "]" as placeholders (see text_lines.cmake);
# pelmora_restore_text() puts them back.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/text_lines.cmake)

function(pelmora_read_changelog file)
  pelmora_read_lines(${file} lines)

  set(releases "")
  set(version "")
  set(item "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## +([0-9][0-9.]*) +- +([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]) *$")
      _pelmora_end_item()
      set(version ${CMAKE_MATCH_1})
      if(version IN_LIST releases)
        message(FATAL_ERROR "${file}: release ${version} appears twice")
      endif()
      list(APPEND releases ${version})
      set(PELMORA_RELEASE_${version}_DATE ${CMAKE_MATCH_2})
      set(PELMORA_RELEASE_${version}_ITEMS "")
    elseif(line MATCHES "^#")
      _pelmora_end_item()
      set(version "")
    elseif(version AND line MATCHES "^- +(.*[^ ]) *$")
      _pelmora_end_item()
      set(item "${CMAKE_MATCH_1}")
    elseif(version AND NOT item STREQUAL "" AND line MATCHES "^  +(.*[^ ]) *$")
      string(APPEND item "\n${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ *$")
      _pelmora_end_item()
    elseif(version)
      message(FATAL_ERROR "${file}: not a list item of release ${version}: ${line}")
    endif()
  endforeach()
  _pelmora_end_item()

  if(NOT releases)
    message(FATAL_ERROR "${file}: no release heading \"## VERSION - YYYY-MM-DD\"")
  endif()
  set(PELMORA_RELEASES ${releases} PARENT_SCOPE)
  foreach(version IN LISTS releases)
    if(NOT PELMORA_RELEASE_${version}_ITEMS)
      message(FATAL_ERROR "${file}: release ${version} lists no change")
    endif()
    set(PELMORA_RELEASE_${version}_DATE ${PELMORA_RELEASE_${version}_DATE} PARENT_SCOPE)
    set(PELMORA_RELEASE_${version}_ITEMS "${PELMORA_RELEASE_${version}_ITEMS}" PARENT_SCOPE)
  endforeach()
endfunction()

# Appends the item being read to its release (a macro: it works on the
# reading function's variables).
macro(_pelmora_end_item)
  if(NOT item STREQUAL "")
    list(APPEND PELMORA_RELEASE_${version}_ITEMS "${item}")
    set(item "")
  endif()
endmacro()

# Sets <var> to the weekday of a YYYY-MM-DD date as "Mon" to "Sun" and the
# month as "Jan" to "Dec" in <month_var>, for dates in the Debian format.
function(pelmora_date_names date var month_var)
  string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" ok "${date}")
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  if(NOT ok OR month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
    message(FATAL_ERROR "not a date: ${date}")
  endif()
  # Sakamoto's method: 0 is Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} name)
  list(GET months ${index} month_name)
  set(${var} ${name} PARENT_SCOPE)
  set(${month_var} ${month_name} PARENT_SCOPE)
endfunction()
