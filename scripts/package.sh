#!/usr/bin/env bash
# Installs what is missing, builds the release tree build/ and makes the
# Debian package build/pelmora_<version>_amd64.deb from it with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
(cd build && cpack -G DEB)
