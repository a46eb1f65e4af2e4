#!/usr/bin/env bash
# mvpack's distribution folder after runs that go wrong, driven through the test build's
# hooks (tools/mvpack/TestHooks.h): renames of the commit that fail, kills at several points
# of packing and of committing, and (on Linux) Ctrl-C and a termination request. After a
# failure the earlier distribution is byte-identical; after a kill, the next run puts it in
# order, and after that run no spool, temporary, backup or journal file is left. Also: -q
# keeps the warnings. The Windows build runs the same script with mvpack_testprofile.exe
# under Wine (RUNNER).
# Usage: mvpack_commit_test.sh MVPACK_TESTPROFILE WORKDIR [RUNNER]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pe_stand_in.sh"
tool=$1
work=$2
runner=${3:-}
passed=0
failed=0
export LC_ALL=C.UTF-8
rm -rf "$work"
mkdir -p "$work"

check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
# Paths as the tool sees them (under Wine the Linux root is drive Z:).
native() { if [ -n "$runner" ]; then printf 'Z:%s' "$1"; else printf '%s' "$1"; fi; }
mvpack() { $runner "$tool" "$@"; }
exit_code() {  # exit_code EXPECTED ARGS...: mvpack's exit code equals EXPECTED
  local expected=$1; shift
  mvpack "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  sed -i 's/\r$//' "$work/out" "$work/err"  # a Windows console ends its lines with CR LF
  [ "$got" -eq "$expected" ] || { echo "  mvpack $*: exit $got, expected $expected"; cat "$work/err"; return 1; }
}
says() { grep -qF -- "$1" "$work/err" || { echo "  stderr lacks: $1"; cat "$work/err"; return 1; }; }
with_env() {  # with_env NAME=VALUE COMMAND...: the command with the variable in its environment
  local assignment=$1; shift
  export "${assignment?}"
  "$@"
  local status=$?
  unset "${assignment%%=*}"
  return $status
}
same_tree() { diff -r "$1" "$2" >/dev/null || { echo "  $2 differs from $1:"; diff -rq "$1" "$2"; return 1; }; }
no_run_files() {  # nothing a run makes for itself is left in the folder
  local left
  left=$(find "$1" -name '*.mvpack-*')
  [ -z "$left" ] || { echo "  left behind: $left"; return 1; }
}
# What the parts hold (names, sizes, CRCs; the encryption headers differ from run to run),
# and the copies byte by byte (setup.exe without the record of the two parts, whose digests
# differ with the headers).
contents() {
  local dist=$1
  mvpack -l "$(native "$dist")" | tr -d '\r' | grep -vE '^(setup\.dat2?):'
  (cd "$dist" && ls -A | sort && without_record setup.exe 2 && cat readme.txt license.txt)
}

# --- two generations of a distribution -----------------------------------------------------
for generation in old new; do
  p=$work/payload-$generation
  mkdir -p "$p/docs" "$p/bin"
  seq 1 30000 | sed "s/^/$generation /" > "$p/docs/numbers.txt"
  head -c 200000 /dev/urandom > "$p/bin/random.bin"
  printf '%s notes\n' "$generation" > "$p/notes.txt"
  make_program "$work/setup-$generation.exe"
  printf '%s readme\r\n' "$generation" > "$work/readme-$generation.txt"
  printf '%s license\r\n' "$generation" > "$work/license-$generation.txt"
done
pack_args() {  # pack_args GENERATION DIST: the command line of a run with every copy
  printf '%s\n' --setup "$(native "$work/setup-$1.exe")" --readme "$(native "$work/readme-$1.txt")" \
    --license "$(native "$work/license-$1.txt")" "$(native "$work/payload-$1")" "$(native "$2")"
}
pack() { local generation=$1 dist=$2; shift 2; mapfile -t args < <(pack_args "$generation" "$dist"); exit_code "$@" "${args[@]}"; }
pack_quietly() { local expected=$1 generation=$2 dist=$3; shift 3; pack "$generation" "$dist" "$expected" -q "$@"; }

old=$work/old
new=$work/new
dist=$work/dist
check "the old distribution" pack old "$old" 0 -q
check "the new distribution" pack new "$new" 0 -q
contents "$new" > "$work/new-contents"
# The folder of the earlier distribution, before each case.
fresh_dist() { rm -rf "$dist" && cp -a "$old" "$dist"; }
is_old() { same_tree "$old" "$dist" && no_run_files "$dist"; }
is_new() { diff <(contents "$dist") "$work/new-contents" && no_run_files "$dist"; }

# --- renames of the commit that fail ----------------------------------------------------------
# The commit's renames in order: the five old files to their backups (1-5), the five new
# files in (6-10), the journal marked done (11).
for failing in 2,3 7,8 10 11; do
  fresh_dist
  check "renames $failing fail: exit 3" with_env MVPACK_TEST_FAIL_RENAMES=$failing pack new "$dist" 3 -q
  check "renames $failing fail: named" says "cannot be"
  check "renames $failing fail: the old distribution, byte for byte" is_old
  check "renames $failing fail: the next run" pack new "$dist" 0 -q
  check "renames $failing fail: the new distribution" is_new
done

# A folder named like a file to replace (as a setup.exe that cannot be replaced, in use on
# Windows): refused before the first rename.
fresh_dist
rm "$dist/license.txt" && mkdir -p "$dist/license.txt/inside"
cp -a "$dist" "$work/with-folder"
check "a folder in the way: exit 3" pack new "$dist" 3 -q
check "a folder in the way: named" says "license.txt: is a folder"
check "a folder in the way: the folder as before" same_tree "$work/with-folder" "$dist"
check "a folder in the way: nothing left" no_run_files "$dist"

# --- kills ------------------------------------------------------------------------------------
# A kill ends the run at once (exit code 9 of the hook). The next run first puts the folder
# in order: shown by a run that then fails on its part size limit, which leaves the old
# distribution (or the new one, once the commit was marked done). A run after that packs.
for point in spooled-entry part-written part-verified copied commit-journal commit-backup commit-move commit-done; do
  fresh_dist
  check "killed at $point" with_env MVPACK_TEST_STOP=$point:die pack new "$dist" 9 -q
  check "killed at $point: files left" test -n "$(find "$dist" -name '*.mvpack-*')"
  check "killed at $point: a run that fails" pack new "$dist" 2 -q --max-part-size 10
  if [ "$point" = commit-done ]; then
    check "killed at $point: the new distribution kept" is_new
  else
    check "killed at $point: the old distribution, byte for byte" is_old
  fi
  check "killed at $point: the next run" pack new "$dist" 0 -q
  check "killed at $point: the new distribution" is_new
done

# A kill while the old files are moved back after a failed rename: the journal and the
# backups stay, and the next run moves the old files back.
fresh_dist
export MVPACK_TEST_FAIL_RENAMES=8
check "killed in a failed commit" with_env MVPACK_TEST_STOP=commit-rollback:die pack new "$dist" 9 -q
unset MVPACK_TEST_FAIL_RENAMES
check "killed in a failed commit: a run that fails" pack new "$dist" 2 -q --max-part-size 10
check "killed in a failed commit: the old distribution" is_old

# A new distribution folder, killed while packing: the next run packs into it.
rm -rf "$work/made"
check "killed in a new folder" with_env MVPACK_TEST_STOP=part-written:die pack new "$work/made" 9 -q
check "killed in a new folder: the next run" pack new "$work/made" 0
check "killed in a new folder: says what it removed" grep -q "interrupted run left" "$work/out"
dist=$work/made
check "killed in a new folder: the new distribution" is_new

# --- interruptions ------------------------------------------------------------------------------
# On Linux the signals of Ctrl-C and of a termination request end the run as they end a
# program (exit status 128 plus the signal). Wine hands SIGINT to mvpack.exe as Ctrl-C, which
# ends it with STATUS_CONTROL_C_EXIT (0xC000013A, of which the exit status keeps 0x3a, 58);
# SIGTERM ends a Wine process at once, as TerminateProcess does on Windows, which no program
# can catch: that is the kill above. Job control on: a background job of a script would
# ignore SIGINT from the start.
interrupted() {  # interrupted SIGNAL POINT EXPECTED_EXIT: the run stopped at POINT by SIGNAL
  local signal=$1 point=$2 expected=$3
  fresh_dist
  mapfile -t args < <(pack_args new "$dist")
  set -m
  MVPACK_TEST_STOP=$point:wait $runner "$tool" -q "${args[@]}" >"$work/out" 2>"$work/err" </dev/null &
  local pid=$! waited=0
  set +m
  while ! grep -q "waiting at $point" "$work/err" && [ $waited -lt 600 ]; do sleep 0.1; waited=$((waited + 1)); done
  kill -s "$signal" "$pid"
  wait "$pid"
  local got=$?
  sed -i 's/\r$//' "$work/err"
  [ "$got" -eq "$expected" ] || { echo "  exit $got, expected $expected"; cat "$work/err"; return 1; }
  says "interrupted; $(native "$dist") is left as it was" && is_old
}
for point in spooled-entry part-written part-verified copied; do
  if [ -z "$runner" ]; then
    check "Ctrl-C at $point" interrupted INT "$point" 130
    check "terminated at $point" interrupted TERM "$point" 143
  else
    check "Ctrl-C at $point" interrupted INT "$point" 58
  fi
done

# --- warnings with -q ---------------------------------------------------------------------------
mkdir -p "$work/payload-new/docs/empty folder"
check "-q: an empty folder warns, exit 1" pack new "$work/warned" 1 -q
check "-q: the warning is shown" says "warning: docs/empty folder/: holds no file, so setup.exe will not install this folder"
check "-q: nothing else" test ! -s "$work/out"

echo "mvpack commit: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
