#!/usr/bin/env bash
# The unattended part of the demo, run by demo.sh inside its virtual screen (xvfb-run):
# starts the setup program through the watch of mvdemo.exe and photographs the main window
# and the progress window the moment the watch reports each on screen (the watch waits
# for the picture before it goes on). Ends non-zero when the program did not run through
# by itself: a window that never came, a message box, no end of its own.
# Usage: demo-screen.sh MVDEMO_EXE SETUP_EXE_AS_WINDOWS_PATH SCREENSHOT_DIR
set -euo pipefail
helper=$1
setup=$2
shots=$3
root=$(cd "$(dirname "$0")/.." && pwd)

failed=0
fail() { echo "demo: $*"; failed=1; }

coproc watch { "$root/scripts/wine-run.sh" "$helper" watch "$setup"; }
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
    message) fail "setup showed a message: ${line#message }" ;;
    exit) exit_code=$name ;;
    timeout) fail "setup was ended: its $name${rest:+ $rest} did not come in time" ;;
  esac
done
exec {to_watch}>&-
wait "$watch_pid" || true
# Wine's own processes of this screen end before the screen does.
WINEPREFIX=$MORVANE_WINEPREFIX wineserver -w

[ "${seen[*]}" = "main progress" ] || fail "windows seen on screen: ${seen[*]:-none} (expected: main progress)"
[ "$exit_code" = 0 ] || fail "setup did not end normally (exit code: ${exit_code:-none})"
exit "$failed"
