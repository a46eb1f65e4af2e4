#!/usr/bin/env bash
# The programs a distributor ships from a Windows build are of the build's kind: in the
# product build 32-bit, PE32 for x86 (optional header magic 0x10b, machine 0x14c), so that
# they run on every Windows; in the 64-bit test build of machines that run no 32-bit
# programs PE32+ for x86-64 (0x20b, 0x8664). Read from the headers themselves: the MS-DOS
# header's e_lfanew (at 0x3c) leads to "PE\0\0", the machine follows, and the optional
# header's magic 20 bytes after it.
# Usage: pe_headers_test.sh MAGIC MACHINE PROGRAM... (MAGIC and MACHINE in hex, e.g. 10b 14c)
set -uo pipefail
magic=$1
machine=$2
shift 2
failed=0

hex16() { od -An -tx2 -j"$2" -N2 "$1" | tr -d ' '; }  # a little-endian 16-bit field, in hex
u32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }

for program in "$@"; do
  name=$(basename "$program")
  if [ "$(head -c 2 "$program")" != MZ ]; then
    echo "FAILED: $name: no MS-DOS header"; failed=1; continue
  fi
  pe=$(u32 "$program" 60)
  signature=$(od -An -tx1 -j"$pe" -N4 "$program" | tr -d ' ')
  found_machine=$(hex16 "$program" $((pe + 4)))
  found_magic=$(hex16 "$program" $((pe + 24)))
  if [ "$signature" != 50450000 ] || [ "$((16#$found_machine))" -ne "$((16#$machine))" ] ||
     [ "$((16#$found_magic))" -ne "$((16#$magic))" ]; then
    echo "FAILED: $name: signature $signature, machine 0x$found_machine, magic 0x$found_magic;" \
         "expected machine 0x$machine, magic 0x$magic"
    failed=1
  else
    echo "$name: machine 0x$found_machine, optional header magic 0x$found_magic"
  fi
done
exit $failed
