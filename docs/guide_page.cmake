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
