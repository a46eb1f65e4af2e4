# The start both mvunzip test scripts share: their arguments, the pass/fail counters, a fresh
# work folder, and the helpers that run the tool (under Wine through RUNNER when given).
# Sourced by mvunzip_test.sh and mvunzip_parallel_test.sh, whose arguments it reads:
# MVUNZIP TESTDATA WORKDIR [RUNNER].
tool=$1
testdata=$2
work=$3
runner=${4:-}
passed=0
failed=0
rm -rf "$work"
mkdir -p "$work"

# Paths as the tool sees them (under Wine the Linux root is drive Z:).
native() { if [ -n "$runner" ]; then printf 'Z:%s' "$1"; else printf '%s' "$1"; fi; }
mvunzip() { $runner "$tool" "$@"; }
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
