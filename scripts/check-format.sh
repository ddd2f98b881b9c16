#!/usr/bin/env bash
# Fails when a C++ file of src, tests, bench or fuzz is not as clang-format
# (Debian's version 14, with the tree's .clang-format) would write it.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
find src tests bench fuzz -path tests/web/node_modules -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print0 |
  xargs -0 "$format" --dry-run -Werror
