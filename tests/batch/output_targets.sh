#!/bin/bash
# The files a grading run writes never replace the files it reads, nor go
# through a link: each row runs pelmora-run on a class folder of its own and
# checks the exit status, the message on standard error and that every file
# of the class keeps its bytes. A spreadsheet refused (64) is refused before
# anything is graded or written. The last row, an old workbook on a full
# disk, needs a small tmpfs mount, so it runs only as root.
#   $1  the pelmora-run executable; run from the top of the source tree
set -u
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-targets.XXXXXX")
cleanup() {
  umount "$work/full" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL ($name): $*" >&2
  failures=$((failures + 1))
}

# A class: the assignment, the same with a model solution's key, the model
# solution, three handed-in programs and one whose name is an option, and a
# file outside the class.
make_class() {
  rm -rf "$work/row"
  mkdir -p "$work/row/class"
  cp examples/sum/assignment.toml "$work/row/sum.toml"
  { echo 'model = "model.pel"'; cat examples/sum/assignment.toml; } >"$work/row/keyed.toml"
  cp examples/sum/model.pel "$work/row/model.pel"
  cp examples/sum/model.pel "$work/row/class/a.pel"
  cp examples/sum/wrong.pel "$work/row/class/b.pel"
  cp examples/sum/model.pel "$work/row/class/taro.pel"
  cp examples/sum/wrong.pel "$work/row/class/--xlsx=taro.pel"
  echo "outside" >"$work/row/outside.txt"
}

# row NAME EXIT MESSAGE FOLDER ARG...: runs in FOLDER (below the class's
# top) and expects the status and a message holding MESSAGE; every regular
# file there before keeps its bytes. The arguments are as a shell gives
# "*.pel" there.
row() {
  name=$1 expected=$2 message=$3 folder=$4
  shift 4
  (cd "$work/row" && find . -type f -print0 | sort -z | xargs -0 md5sum) >"$work/before"
  (cd "$work/row/$folder" && "$program" "$@" >"$work/out" 2>"$work/err")
  status=$?
  [[ $status == "$expected" ]] || fail "exit status $status, expected $expected: $(cat "$work/err")"
  grep -qF -- "$message" "$work/err" || fail "no message \"$message\": $(cat "$work/err")"
  grep -q '\[ERROR\]\|\[WARNING\]' "$work/err" && fail "the library's own message: $(cat "$work/err")"
  (cd "$work/row" && md5sum --quiet -c "$work/before") >/dev/null 2>&1 ||
    fail "a file of the class changed: $(cd "$work/row" && md5sum --quiet -c "$work/before" 2>&1)"
  if [[ $expected == 64 ]]; then
    [[ -s "$work/out" ]] && fail "graded before the refusal: $(cat "$work/out")"
    [[ -z $(cd "$work/row" && find . -newer "$work/before" ! -type d) ]] ||
      fail "written before the refusal: $(cd "$work/row" && find . -newer "$work/before")"
  fi
}

make_class
row "--xlsx before the files, its name forgotten" 64 \
  "--xlsx のファイル「class/--xlsx=taro.pel」は表計算ファイルではありません" . \
  --assignment sum.toml --xlsx class/--xlsx=taro.pel class/a.pel class/b.pel class/taro.pel
make_class
row "--xlsx onto a graded file" 64 "--xlsx のファイル「class/a.pel」は採点するファイルです" . \
  --assignment sum.toml --xlsx class/a.pel class/a.pel class/b.pel
make_class
row "--xlsx onto the assignment by another name" 64 \
  "--xlsx のファイル「./class/../sum.toml」は課題ファイルです" . \
  --assignment sum.toml --xlsx ./class/../sum.toml class/a.pel
make_class
row "--xlsx onto a model solution" 64 "--xlsx のファイル「./model.pel」は模範解答です" . \
  --assignment sum.toml --similar --model model.pel --xlsx ./model.pel class/a.pel
make_class
row "--xlsx onto the assignment's model solution" 64 \
  "--xlsx のファイル「model.pel」は模範解答です" . \
  --assignment keyed.toml --similar --xlsx model.pel class/a.pel
make_class
ln -s class/b.pel "$work/row/link.xlsx"
row "--xlsx onto a link to a graded file" 64 "--xlsx のファイル「link.xlsx」は採点するファイルです" . \
  --assignment sum.toml --xlsx link.xlsx class/a.pel class/b.pel
make_class
row "a handed-in file named --xlsx=" 64 "--xlsx のファイル「taro.pel」は採点するファイルです" class \
  --assignment ../sum.toml --xlsx=taro.pel a.pel b.pel taro.pel
make_class
row "a handed-in file named --xlsx= beside the teacher's --xlsx" 64 "--xlsx は 1 回だけ指定します" \
  class --assignment ../sum.toml --xlsx ../class.xlsx --xlsx=taro.pel a.pel b.pel taro.pel
[[ -e "$work/row/class.xlsx" ]] && fail "the spreadsheet was written"

make_class
mkdir "$work/row/fb"
ln -s ../outside.txt "$work/row/fb/a.txt"
ln -s ../sum.toml "$work/row/fb/b.txt"
row "feedback entries that are links" 74 "フィードバック「fb/a.txt」はリンクなので書き込みません" . \
  --assignment sum.toml --feedback fb class/a.pel class/b.pel class/taro.pel
grep -qF "フィードバック「fb/b.txt」はリンクなので書き込みません" "$work/err" ||
  fail "the second link is not named: $(cat "$work/err")"
[[ -s "$work/row/fb/taro.txt" ]] || fail "the next student's feedback was not written"

name="an old workbook on a full disk"
if [[ $(id -u) -eq 0 ]] && mkdir "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full"; then
  make_class
  "$program" --assignment "$work/row/sum.toml" --xlsx "$work/full/class.xlsx" \
    "$work/row/class/a.pel" >/dev/null || fail "the first workbook was not written"
  cp "$work/full/class.xlsx" "$work/old.xlsx"
  dd if=/dev/zero of="$work/full/filler" bs=4096 status=none 2>/dev/null
  row "$name" 74 "表計算ファイル「$work/full/class.xlsx」を書き込めません" . \
    --assignment sum.toml --xlsx "$work/full/class.xlsx" class/a.pel class/b.pel
  cmp -s "$work/old.xlsx" "$work/full/class.xlsx" || fail "the old workbook changed"
  leftover=$(find "$work/full" -mindepth 1 ! -name class.xlsx ! -name filler)
  [[ -z $leftover ]] || fail "left behind: $leftover"
else
  echo "skipped ($name): needs root to mount a small tmpfs"
fi

exit $((failures > 0))
