# Writes the site's service worker from its source: the site's files, each
# with the SHA-256 of its content, and a version that is a hash of their names
# and contents, so that any change to the site makes a new version and the
# worker fetches only the files that changed. "./" is the folder's page,
# index.html. Run last, with -DSOURCE=... -DSITE=... once every other file is
# in the site.
get_filename_component(SITE ${SITE} ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files pelmora-sw.js)
list(SORT files)
file(SHA256 ${SITE}/index.html index_hash)
set(listed "\n  [\"./\", \"${index_hash}\"]")
set(hashes "")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND listed ",\n  [\"${name}\", \"${hash}\"]")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE} worker)
string(REPLACE "@PELMORA_SITE_VERSION@" ${version} worker "${worker}")
string(REPLACE "@PELMORA_SITE_FILES@" "${listed}\n" worker "${worker}")
file(WRITE ${SITE}/pelmora-sw.js "${worker}")
