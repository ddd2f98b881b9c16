#!/usr/bin/env bash
# Installs what is missing, builds the release tree build/ and makes the
# Debian package build/pelmora_<version>_amd64.deb from it with CPack; then
# builds the site (scripts/build-web.sh) and packs it, as static files in a
# folder of its name, into build/pelmora-site-<version>.zip, for a teacher
# to unzip onto a USB stick or a shared folder, or to put on a web space.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
(cd build && cpack -G DEB)

scripts/setup.sh site
scripts/build-web.sh >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
name=pelmora-site-$version
stage=build/site-zip
rm -rf "$stage" "build/$name.zip"
mkdir -p "$stage"
cp -R build-web/site "$stage/$name"
# The program's licence goes with every copy handed over.
cp LICENSE "$stage/$name/LICENSE.txt"
# A fixed time keeps two builds' zips alike.
(cd "$stage" && cmake -E tar cf "../$name.zip" --format=zip --mtime="2000-01-01 00:00:00 UTC" "$name")
rm -rf "$stage"
echo "built build/$name.zip"
