#!/usr/bin/env bash
# Installs the Debian packages that building, testing, packaging and running
# need, and only those that are missing. With the argument "web", also what
# the page needs: emscripten, esbuild that bundles its modules, TypeScript's
# checker of its script, fontTools for its fonts, the three browsers of
# its tests (Chromium, Firefox ESR, WebKit's driver with Xvfb, the xauth that
# xvfb-run calls, and Mesa for a display), node and npm for the test driver,
# python3 for the local server.
# With "site", what building the site alone needs (scripts/build-web.sh, and
# the site's zip of scripts/package.sh): emscripten, esbuild that bundles its
# script, fontTools for its fonts, npm for the zip library it bundles; no
# browser and no test driver.
# With "bench", also Xvfb for the painted window figures and linux-perf to
# profile them.
# Installing needs root or sudo; a user without either is told which
# packages are missing.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-translations-l10n
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libtomlplusplus-dev
  # pelmora-run --xlsx, and the test that reads its spreadsheet back.
  libxlsxwriter-dev python3-openpyxl
  clang libclang-rt-14-dev
  # The formatting check of the test command.
  clang-format-14
  fonts-ipafont-gothic
  # The manual pages, the Debian package and its checks.
  go-md2man gzip dpkg-dev file lintian desktop-file-utils appstream man-db
  # The user guide's HTML page.
  cmark-gfm
)

if [[ ${1:-} == web ]]; then
  packages+=(
    esbuild node-typescript
    python3-fonttools python3-brotli
    # xvfb only recommends xauth, which xvfb-run cannot go without.
    firefox-esr webkit2gtk-driver xvfb xauth libgl1-mesa-dri
  )
fi
if [[ ${1:-} == site ]]; then
  packages+=(esbuild python3-fonttools python3-brotli)
fi
if [[ ${1:-} == bench ]]; then
  packages+=(xvfb xauth linux-perf)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The page's tools are looked for as commands: node may come with its own npm
# from another source than Debian's packages.
if [[ ${1:-} == web ]]; then
  for pair in emcc:emscripten chromium:chromium node:nodejs npm:npm python3:python3; do
    if ! command -v "${pair%%:*}" >/dev/null; then missing+=("${pair#*:}"); fi
  done
fi
# emscripten's compiler runs on node; npm installs the site's zip library
# from its lock file.
if [[ ${1:-} == site ]]; then
  for pair in emcc:emscripten node:nodejs npm:npm; do
    if ! command -v "${pair%%:*}" >/dev/null; then missing+=("${pair#*:}"); fi
  done
fi
((${#missing[@]} > 0)) || exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root or sudo, and sudo is not installed. As root, run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
