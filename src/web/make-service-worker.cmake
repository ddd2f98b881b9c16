# Writes the site's service worker from its source: the list of the site's
# files and a version that is a hash of their names and contents, so that
# any change to the site makes a new version. Run last, with -DSOURCE=...
# -DSITE=... once every other file is in the site.
get_filename_component(SITE ${SITE} ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files pelmora-sw.js)
list(SORT files)
set(listed "\"./\"")
set(hashes "")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND listed ", \"${name}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE} worker)
string(REPLACE "@PELMORA_SITE_VERSION@" ${version} worker "${worker}")
string(REPLACE "@PELMORA_SITE_FILES@" "${listed}" worker "${worker}")
file(WRITE ${SITE}/pelmora-sw.js "${worker}")
