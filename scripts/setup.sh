#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, and
# only those that are missing. With the argument "web", also what the page
# needs: emscripten, Chromium for its tests, node and npm for the test driver,
# python3 for the local server.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-translations-l10n
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libtomlplusplus-dev
  clang libclang-rt-14-dev
  fonts-ipafont-gothic
)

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

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
