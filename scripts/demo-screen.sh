#!/usr/bin/env bash
# The unattended parts of the demo, run by demo.sh inside its virtual screen (xvfb-run):
# starts a watch of mvdemo.exe (the setup program's, or the uninstaller's through its
# shortcut) and photographs each window the moment the watch reports it on screen (the
# watch waits for the picture before it goes on). Ends non-zero when the program did not
# run through as expected: another set of windows, an unexpected message box, no end of its
# own, an exit code other than 0.
# Usage: demo-screen.sh MVDEMO_EXE SCREENSHOT_DIR "EXPECTED WINDOWS" WATCH ARGUMENT
#   e.g. demo-screen.sh mvdemo.exe shots "main progress" watch 'Z:\...\setup.exe'
#        demo-screen.sh mvdemo.exe shots "uninstall-question uninstall-final" uninstall 'C:\...\Morvane Uninstall.lnk'
set -euo pipefail
helper=$1
shots=$2
expected=$3
watch_command=$4
watch_argument=$5
root=$(cd "$(dirname "$0")/.." && pwd)

failed=0
fail() { echo "demo: $*"; failed=1; }

coproc watch { "$root/scripts/wine-run.sh" "$helper" "$watch_command" "$watch_argument"; }
# The coprocess's descriptors vanish when it ends; copies keep what it said last readable.
exec {from_watch}<&"${watch[0]}" {to_watch}>&"${watch[1]}"
watch_pid=$watch_PID

seen=()
exit_code=""
while IFS= read -r line <&"$from_watch"; do
  # The watch's console output ends its lines with CR LF.
  line=${line%$'\r'}
  read -r kind name rest <<<"$line"
  case $kind in
    window)
      read -r left top width height <<<"$rest"
      import -window root -crop "${width}x${height}+${left}+${top}" +repage "$shots/$name-window.png" ||
        echo "demo: warning: the picture of the $name window failed"
      echo done >&"$to_watch"
      seen+=("$name")
      ;;
    capture)
      [ "$rest" = ok ] || echo "demo: warning: the $name window left the screen during its picture"
      ;;
    missed) echo "demo: warning: the $name window was gone before its picture" ;;
    start) echo "  started: ${line#start }" ;;
    said) echo "  $name: $rest" ;;
    message) fail "the program showed a message: ${line#message }" ;;
    exit) exit_code=$name ;;
    timeout) fail "the program was ended: its $name${rest:+ $rest} did not come in time" ;;
  esac
done
exec {to_watch}>&-
wait "$watch_pid" || true
# Wine's own processes of this screen end before the screen does.
WINEPREFIX=$MORVANE_WINEPREFIX wineserver -w

[ "${seen[*]}" = "$expected" ] || fail "windows seen on screen: ${seen[*]:-none} (expected: $expected)"
[ "$exit_code" = 0 ] || fail "the program did not end normally (exit code: ${exit_code:-none})"
exit "$failed"
