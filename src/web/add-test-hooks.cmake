# Makes the test build's index.html: the page's own with the hook script
# loaded first in its head. Run with -DINPUT=... -DOUTPUT=...
file(READ ${INPUT} page)
string(REPLACE "</head>" "<script src=\"pelmora-test-hooks.js\"></script>\n</head>" hooked "${page}")
if(hooked STREQUAL page)
  message(FATAL_ERROR "${INPUT} has no </head>")
endif()
file(WRITE ${OUTPUT} "${hooked}")
