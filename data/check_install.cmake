# Installs the build into a fresh folder and checks that the window program,
# its desktop entry and its icons land where a desktop looks for them.
# Run with -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=... -DAPP_ID=...
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop)
set(expected_files ${PREFIX}/${BINDIR}/Pelmora ${entry}
    ${PREFIX}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected_files ${PREFIX}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(path ${expected_files})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS ${entry} lines ENCODING UTF-8)
foreach(expected "[Desktop Entry]" "Type=Application" "Name=Pelmora" "Exec=Pelmora"
        "Icon=${APP_ID}")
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
