#!/usr/bin/env bash
# The window front end on SIGTERM, in Xvfb: it ends at once with status 143,
# says nothing on stderr (the display and sound libraries' chatter
# included), and its window is gone from the display.
# usage: window_sigterm.sh BINARY
set -uo pipefail
bin=$(realpath "$1")
command -v Xvfb > /dev/null || { echo "Xvfb is not installed"; exit 77; }
command -v xdotool > /dev/null || { echo "xdotool is not installed"; exit 77; }
work=$(mktemp -d)
xvfb_pid='' window_pid=''
cleanup() {
  [[ -n $window_pid ]] && kill -9 "$window_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=":$(head -n 1 "$work/display")"
# A busy machine's new X server may refuse its first clients.
for ((i = 0; i < 100; i++)); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.2; done

"$bin" --window 2> "$work/stderr" &
window_pid=$!
shown=''
for ((i = 0; i < 400; i++)); do
  shown=$(xdotool search --onlyvisible --name '^trilloben$' 2> /dev/null) && break
  sleep 0.05
done
[[ -n $shown ]] || { echo "the window never showed"; exit 1; }

kill -s TERM "$window_pid"
for ((i = 0; i < 40; i++)); do kill -0 "$window_pid" 2> /dev/null || break; sleep 0.05; done
if kill -0 "$window_pid" 2> /dev/null; then
  echo "still running 2 s after SIGTERM"
  exit 1
fi
wait "$window_pid"
status=$?
window_pid=''
failed=0
[[ $status == 143 ]] || { echo "exit status $status, expected 143"; failed=1; }
if [[ -s $work/stderr ]]; then
  echo "stderr:"; cat "$work/stderr"; failed=1
fi
xdotool search --name '^trilloben$' > /dev/null 2>&1 && { echo "the window is still on the display"; failed=1; }
exit $failed
