# A text file as a CMake list of its lines. CMake lists split at ";" and do
# not split inside "[...]", so these characters are held as placeholders in
# the lines; pelmora_restore_text() puts them back before writing.
cmake_minimum_required(VERSION 3.25)

string(ASCII 28 _pelmora_semicolon)
string(ASCII 29 _pelmora_open_bracket)
string(ASCII 30 _pelmora_close_bracket)

# Sets <var> to the lines of <file>; a CR LF ends a line as a LF does.
function(pelmora_read_lines file var)
  file(READ ${file} text)
  string(REPLACE ";" "${_pelmora_semicolon}" text "${text}")
  string(REPLACE "[" "${_pelmora_open_bracket}" text "${text}")
  string(REPLACE "]" "${_pelmora_close_bracket}" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# Puts the characters held as placeholders back into the text in <var>.
function(pelmora_restore_text var)
  set(text "${${var}}")
  string(REPLACE "${_pelmora_semicolon}" ";" text "${text}")
  string(REPLACE "${_pelmora_open_bracket}" "[" text "${text}")
  string(REPLACE "${_pelmora_close_bracket}" "]" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
