# The start both mvpack test scripts share: their arguments, the pass/fail counters, a fresh
# work folder, and the helpers that check a run and the folders it leaves. Sourced by
# mvpack_test.sh and mvpack_large_test.sh, whose arguments it reads:
# MVPACK MVPACK_TESTPROFILE MVUNZIP PASSWORD WORKDIR.
mvpack=$1
mvpack_two=$2
mvunzip=$3
password=$4
work=$5
passed=0
failed=0
export LC_ALL=C.UTF-8
rm -rf "$work"
mkdir -p "$work"

check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
exit_code() {  # exit_code EXPECTED TOOL ARGS...: the tool's exit code equals EXPECTED
  local expected=$1; shift
  "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" -eq "$expected" ] || { echo "  $*: exit $got, expected $expected"; cat "$work/err"; return 1; }
}
says() { grep -qF -- "$1" "$work/err" || { echo "  stderr lacks: $1"; cat "$work/err"; return 1; }; }
only_files() {  # only_files DIR NAME...: DIR holds exactly these names
  local dir=$1; shift
  diff <(ls -A "$dir" 2>/dev/null | sort) <(printf '%s\n' "$@" | sed '/^$/d' | sort) >/dev/null ||
    { echo "  $dir holds: $(ls -A "$dir" | tr '\n' ' ')"; return 1; }
}
same_file() { cmp -s "$1" "$2" || { echo "  $1 differs from $2"; return 1; }; }
