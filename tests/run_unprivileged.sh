#!/usr/bin/env bash
# Runs a test program as the unprivileged user 65534, so that the cases about
# missing rights meet them for real: root may read and write everything, and
# CI runs as root. The program is copied to a temporary folder that user can
# reach, since the build tree may sit where it cannot (under /root).
# Not as root, the normal suite has run these cases already: exit 77 (skip).
#   run_unprivileged.sh PROGRAM [ARGUMENT]...
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
  echo "not running as root: the normal suite covers these cases"
  exit 77
fi
program=$1
shift
work=$(mktemp -d /tmp/pelmora-unprivileged.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
cp "$program" "$work/"
mkdir -m 0700 "$work/home" "$work/tmp"
chown 65534:65534 "$work/home" "$work/tmp"

# A leak suppression file named by the environment must be readable too.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
  cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
  chmod 0644 "$work/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
  export LSAN_OPTIONS
fi

cd "$work"
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env HOME="$work/home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/home" \
  "$work/$(basename "$program")" "$@" || status=$?
exit "$status"
