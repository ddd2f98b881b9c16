#!/bin/bash
# An assignment that needs more memory than pelmora-run may have is refused
# as an unreadable file is, 66 with "メモリーが足りません", not as an internal
# error. The limit leaves enough for grading an ordinary assignment.
#   $1  the pelmora-run executable; run from the top of the source tree
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Within the size limit, but an array of 300000 values.
{ printf 'x = [1'; printf ',1%.0s' $(seq 299999); printf ']\n[[case]]\n'; } >"$work/big.toml"
ulimit -v 20000
"$program" --assignment examples/sum/assignment.toml examples/sum/model.pel >/dev/null ||
  fail "an ordinary assignment under the limit"
"$program" --assignment "$work/big.toml" examples/sum/model.pel >/dev/null 2>"$work/err"
status=$?
[[ $status == 66 ]] || fail "status $status, expected 66: $(cat "$work/err")"
grep -q 'メモリーが足りません' "$work/err" || fail "message: $(cat "$work/err")"
echo "assignment memory: 1 passed, 0 failed"
