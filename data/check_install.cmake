# Installs the build into a fresh folder and checks that the window program,
# its desktop entry and its icon land where a desktop looks for them.
# Run with -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=...
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry ${PREFIX}/${DATADIR}/applications/pelmora.desktop)
foreach(path ${PREFIX}/${BINDIR}/Pelmora ${entry}
        ${PREFIX}/${DATADIR}/icons/hicolor/32x32/apps/pelmora.png)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS ${entry} lines ENCODING UTF-8)
foreach(expected "[Desktop Entry]" "Type=Application" "Name=Pelmora" "Exec=Pelmora"
        "Icon=pelmora")
  if(NOT expected IN_LIST lines)
    message(FATAL_ERROR "the desktop entry lacks the line ${expected}")
  endif()
endforeach()
foreach(key "Name\\[ja\\]" "Comment\\[ja\\]" "Categories")
  set(found ${lines})
  list(FILTER found INCLUDE REGEX "^${key}=.")
  if(NOT found)
    message(FATAL_ERROR "the desktop entry lacks ${key}")
  endif()
endforeach()
