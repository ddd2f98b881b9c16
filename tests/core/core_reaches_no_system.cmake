# Fails when the core reaches the system by itself: when a header or source
# under SOURCES includes a POSIX header or the platform layer, or when an
# object of LIBRARY (listed with NM) calls a POSIX file or process call, a
# std::filesystem operation or pelmora::SystemPlatform(). Every disk and
# process step goes through the Platform that a caller hands it, so that the
# page, which builds the core with no platform, holds none.
#   cmake -DSOURCES=<folder> -DLIBRARY=<archive> -DNM=<nm> -P core_reaches_no_system.cmake
# Either check may be given alone.
cmake_minimum_required(VERSION 3.25)
set(found)

if(SOURCES)
  file(GLOB_RECURSE sources RELATIVE ${SOURCES} ${SOURCES}/*.h ${SOURCES}/*.cpp)
  set(system_header
      "#[ \t]*include[ \t]*<((unistd|fcntl|signal|dirent|pwd|grp|poll|spawn|termios)\\.h|sys/[^>]+)>")
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCES}/${source} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "${system_header}")
        list(APPEND found "${source} includes <${CMAKE_MATCH_1}>")
      elseif(line MATCHES "\"platform/")
        list(APPEND found "${source} includes the platform layer: ${line}")
      endif()
    endforeach()
  endforeach()
endif()

if(LIBRARY)
  execute_process(COMMAND ${NM} -C -u ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not list ${LIBRARY}")
  endif()
  set(posix_calls
      "open|open64|openat|creat|close|read|write|pread|pread64|pwrite|pwrite64|fsync|fdatasync"
      "|ftruncate|ftruncate64|stat|stat64|fstat|fstat64|lstat|lstat64|__xstat|__fxstat|__lxstat"
      "|access|faccessat|rename|renameat|unlink|unlinkat|mkdir|rmdir|opendir|readdir|readdir64"
      "|readlink|symlink|chmod|fchmod|chown|fchown|lchown|kill|getpid|getppid|geteuid|getuid")
  string(JOIN "" posix_calls ${posix_calls})
  set(filesystem_operations
      "remove|remove_all|rename|status|symlink_status|create_directory|create_directories"
      "|permissions|file_size|last_write_time|read_symlink|canonical|weakly_canonical"
      "|resize_file|copy_file|temp_directory_path|current_path|__cxx11::directory_iterator"
      "|__cxx11::recursive_directory_iterator")
  string(JOIN "" filesystem_operations ${filesystem_operations})
  string(REPLACE "\n" ";" symbols "${symbols}")
  foreach(symbol IN LISTS symbols)
    string(STRIP "${symbol}" symbol)
    if(symbol MATCHES "^U (${posix_calls})$")
      list(APPEND found "calls ${CMAKE_MATCH_1}")
    elseif(symbol MATCHES "^U (std::filesystem::(${filesystem_operations}))[(:]")
      list(APPEND found "calls ${CMAKE_MATCH_1}")
    elseif(symbol MATCHES "^U (pelmora::SystemPlatform)\\(")
      list(APPEND found "calls ${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

if(found)
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "The core reaches the system by itself:\n  ${found}")
endif()
