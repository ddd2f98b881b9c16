# Writes the user guide's HTML page: the markdown made into HTML by
# cmark-gfm with its table extension, inside a page head that names the
# language, the character set, the title and the style sheet beside it.
# Raw HTML in the markdown is left out (cmark-gfm's default), so the page
# holds no inline style or script.
# Arguments: CMARK (the cmark-gfm program), INPUT (the markdown), OUTPUT.
execute_process(
  COMMAND ${CMARK} -e table --to html ${INPUT}
  OUTPUT_VARIABLE body
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark-gfm failed on ${INPUT}: ${result}")
endif()
# A code block wider than the page scrolls sideways: each one takes the
# focus, so that the arrow keys scroll it, and a name to be announced by.
set(numbered "")
set(count 0)
string(FIND "${body}" "<pre>" at)
while(NOT at EQUAL -1)
  math(EXPR count "${count} + 1")
  string(SUBSTRING "${body}" 0 ${at} before)
  math(EXPR after_at "${at} + 5")
  string(SUBSTRING "${body}" ${after_at} -1 body)
  string(APPEND numbered "${before}<pre tabindex=\"0\" role=\"group\" aria-label=\"コード例 ${count}\">")
  string(FIND "${body}" "<pre>" at)
endwhile()
set(body "${numbered}${body}")
file(WRITE ${OUTPUT}.part "<!DOCTYPE html>
<html lang=\"ja\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Pelmora 使い方</title>
<link rel=\"stylesheet\" href=\"guide-ja.css\">
</head>
<body>
<main>
${body}</main>
</body>
</html>
")
file(RENAME ${OUTPUT}.part ${OUTPUT})
