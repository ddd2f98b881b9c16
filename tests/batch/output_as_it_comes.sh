#!/bin/bash
# pelmora-run writes each file's line as soon as the file is graded: a run
# stopped while a later file still runs keeps the lines before it. On a
# terminal, standard error shows "done/total" while it runs, cleared at the
# end; off a terminal nothing but messages goes there.
#   $1  the pelmora-run executable; run from the top of the source tree
set -u
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-output.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A limit that the endless program takes minutes to reach.
sed 's/^max-instructions = .*/max-instructions = 100000000000/' examples/sum/assignment.toml \
  >"$work/slow.toml"

for form in "" --json --csv; do
  "$program" --assignment "$work/slow.toml" $form examples/sum/model.pel \
    tests/batch/grading/endless.pel >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 200); do
    grep -q 'model.pel' "$work/out" && break
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  grep -q 'model.pel' "$work/out" || fail "no line for the first file ($form) before the end"
  grep -q 'endless.pel' "$work/out" && fail "the second file ended ($form)"
  [[ -s "$work/err" ]] && fail "standard error off a terminal ($form): $(cat "$work/err")"
done

# Under a terminal: the progress line for each file, then cleared before
# the summary; the report lines are whole.
if command -v script >/dev/null; then
  script -qefc "'$program' --assignment examples/sum/assignment.toml examples/sum/model.pel \
    examples/sum/wrong.pel" /dev/null >"$work/tty" </dev/null
  tr -d '\n' <"$work/tty" | grep -q $'\r1/2\r   \r''examples/sum/wrong.pel  得点 1/4' ||
    fail "no progress 1/2 cleared before the next line: $(cat -A "$work/tty")"
  tr -d '\n' <"$work/tty" | grep -q $'\r2/2\r   \r''課題1 足し算: 2 ファイル' ||
    fail "no progress 2/2 cleared before the summary: $(cat -A "$work/tty")"
  tr -d '\r' <"$work/tty" | grep -qx 'examples/sum/model.pel  得点 4/4  合格ケース 4/4' ||
    fail "first line: $(cat -A "$work/tty")"
fi
echo "output as it comes: 1 passed, 0 failed"
