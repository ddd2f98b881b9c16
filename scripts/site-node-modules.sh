#!/usr/bin/env bash
# Installs what the site's build bundles (the class page's zip library,
# fflate) into web/node_modules/ from the site's lock file, offline: the
# package's tarball is in web/vendor/, and the lock file holds its hash. Done
# again whenever the lock file changes: node_modules keeps the hash of the
# lock file it was made from.
set -euo pipefail
cd "$(dirname "$0")/../web"
hash=$(sha256sum package-lock.json | cut -d' ' -f1)
stamp=node_modules/.pelmora-lock-sha256
if [[ ! -f $stamp || $(cat "$stamp") != "$hash" ]]; then
  npm ci --offline --no-audit --no-fund --loglevel=error
  echo "$hash" >"$stamp"
fi
