#!/usr/bin/env bash
# Runs a window test as user 65534 (through run_unprivileged.sh) against two
# small tmpfs mounts: a read-only folder of that user on a full disk, and a
# read-only file system. The test finds them through PELMORA_FULL_DISK_FOLDER
# and PELMORA_READ_ONLY_FOLDER. Mounting needs root: not as root, exit 77.
#   run_on_full_disk.sh PROGRAM [ARGUMENT]...
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
  echo "not running as root: no tmpfs can be mounted"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
disks=$(mktemp -d /tmp/pelmora-disks.XXXXXX)
cleanup() {
  umount "$disks/full" 2>/dev/null || true
  umount "$disks/read-only" 2>/dev/null || true
  rm -rf "$disks"
}
trap cleanup EXIT
chmod 0755 "$disks"
mkdir "$disks/full" "$disks/read-only"

# A program of 8290 bytes, as the student's file was.
program() {
  printf '    load A%.0s' $(seq 1 829)
}

mount -t tmpfs -o size=64k,mode=0755 tmpfs "$disks/full"
folder=$disks/full/folder
mkdir -m 0755 "$folder"
program >"$folder/prog.pel"
cp "$folder/prog.pel" "$folder/locked.pel"
chown 65534:65534 "$folder" "$folder/prog.pel" "$folder/locked.pel"
chmod 0644 "$folder/prog.pel"
chmod 0444 "$folder/locked.pel"
dd if=/dev/zero of="$disks/full/filler" bs=4096 status=none 2>/dev/null || true
chmod 0555 "$folder"

mount -t tmpfs -o size=64k,mode=0755 tmpfs "$disks/read-only"
program >"$disks/read-only/prog.pel"
chown 65534:65534 "$disks/read-only" "$disks/read-only/prog.pel"
mount -o remount,ro "$disks/read-only"

export PELMORA_FULL_DISK_FOLDER=$folder PELMORA_READ_ONLY_FOLDER=$disks/read-only
status=0
"$here/run_unprivileged.sh" "$@" || status=$?
exit "$status"
