#!/bin/sh
# Runs one end-to-end case of a real binary in a fresh work directory and checks what it left
# behind. Whatever goes wrong is said in one line beginning "FAIL:", followed by the tail of the
# program's log, so the test output alone tells why a case failed.
#
# Usage: run.sh WORK_DIR [checks...] -- PROGRAM ARGS...
#   --status N            the program must exit with status N (default 0); "nonzero" for any
#                         status but 0
#   --file PATH TEXT      writes TEXT to WORK_DIR/PATH before the run (folders are made)
#   --log-has REGEX       a line of the log (standard output and error) must match REGEX
#   --file-has PATH REGEX WORK_DIR/PATH must exist and a line of it match REGEX
#   --png PATH W H        WORK_DIR/PATH must be a W x H picture that is not one flat colour
#                         (checked by the program in $E2E_PNG_CHECK)
#   --tail N              lines of the log shown on a failure (default 60)
# WORK_DIR/data is made before the run; the word @WORK in the program's arguments
# stands for WORK_DIR. Its log is WORK_DIR/log.txt.
set -u
work=$1
shift
expected_status=0
tail_lines=60
checks_file=$(mktemp) || exit 1
trap 'rm -f "$checks_file"' EXIT

fail() {
  echo "FAIL: $*"
  if [ -s "$work/log.txt" ]; then
    echo "--- last $tail_lines lines of $work/log.txt ---"
    tail -n "$tail_lines" "$work/log.txt"
    echo "--- end of log ---"
  fi
  exit 1
}

rm -rf "$work" && mkdir -p "$work/data" || fail "cannot make $work"

# Checks are kept, one per line, to run after the program; files are written now.
while [ $# -gt 0 ]; do
  case $1 in
    --) shift; break ;;
    --status) expected_status=$2; shift 2 ;;
    --tail) tail_lines=$2; shift 2 ;;
    --file)
      mkdir -p "$(dirname "$work/$2")" && printf '%s' "$3" > "$work/$2" || fail "cannot write $2"
      shift 3 ;;
    --log-has) printf 'log\t%s\n' "$2" >> "$checks_file"; shift 2 ;;
    --file-has) printf 'file\t%s\t%s\n' "$2" "$3" >> "$checks_file"; shift 3 ;;
    --png) printf 'png\t%s\t%s\t%s\n' "$2" "$3" "$4" >> "$checks_file"; shift 4 ;;
    *) fail "run.sh: unknown option $1" ;;
  esac
done
[ $# -gt 0 ] || fail "run.sh: no program to run"

# @WORK in the program's arguments is the work directory.
program=$1
shift
for arg in "$@"; do
  shift
  case $arg in
    *@WORK*) arg=$(printf '%s' "$arg" | sed "s|@WORK|$work|g") ;;
  esac
  set -- "$@" "$arg"
done

"$program" "$@" > "$work/log.txt" 2>&1
status=$?
if [ "$expected_status" = nonzero ]; then
  [ "$status" -ne 0 ] || fail "$(basename "$program") exited with status 0, expected a failure"
else
  [ "$status" -eq "$expected_status" ] ||
    fail "$(basename "$program") exited with status $status, expected $expected_status"
fi

while IFS="$(printf '\t')" read -r kind a b c; do
  case $kind in
    log) grep -q -e "$a" "$work/log.txt" || fail "no line of the log matches: $a" ;;
    file)
      [ -f "$work/$a" ] || fail "$a was not written"
      grep -q -e "$b" "$work/$a" || fail "no line of $a matches: $b (it holds: $(head -c 400 "$work/$a"))" ;;
    png)
      [ -s "$work/$a" ] || fail "no picture $a"
      out=$("${E2E_PNG_CHECK:?E2E_PNG_CHECK names the picture checker}" "$work/$a" "$b" "$c" 2>&1) ||
        fail "picture $a: $out" ;;
  esac
done < "$checks_file"
echo "ok: $work"
