#!/usr/bin/env bash
# The payload of the large installation test, made on the Linux side: a file of 5 GiB,
# sparse (zeros with marks around the 4 GiB line, so the disk is not filled), and the small
# files the test build's shortcuts point to.
# Usage: large-payload.sh DIR   (makes it anew)   large-payload.sh --remove DIR
set -euo pipefail
if [ "$1" = --remove ]; then rm -rf "$2"; exit 0; fi
dir=$1
GiB=$((1 << 30))
rm -rf "$dir"
mkdir -p "$dir/media" "$dir/docs"
big=$dir/media/lesson.bin
truncate -s $((5 * GiB)) "$big"
mark() { printf '%s' "$1" | dd of="$big" bs=1 seek="$2" conv=notrunc status=none; }
mark "first bytes" 0
mark "just below 4 GiB" $((4 * GiB - 16))
mark "just past 4 GiB" $((4 * GiB + 3))
mark "last" $((5 * GiB - 4))
printf 'ZI4Morvane program\r\n' > "$dir/ZI4Morvane.exe"
printf 'QLBackupMaker program\r\n' > "$dir/QLBackupMaker.exe"
printf 'Morvane help\r\n' > "$dir/Morvane.chm"
printf 'Lesson notes\r\n' > "$dir/docs/notes.txt"
