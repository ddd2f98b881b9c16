#!/usr/bin/env bash
# Installs what is missing, builds the page into build-web/site/ and serves it
# on http://127.0.0.1:8080/ until interrupted (PORT overrides the port). The
# folder also works from any other static server, or opened from disk.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8080}
scripts/setup.sh web
scripts/build-web.sh
echo "Pelmora: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
