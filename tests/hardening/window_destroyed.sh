#!/usr/bin/env bash
# Another program destroys the window, or ends its connection to the
# display, in Xvfb: the program ends with status 1 and one line of its own;
# none of Xlib's reports reaches stderr.
# usage: window_destroyed.sh BINARY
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
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=":$(head -n 1 "$work/display")"
# A busy machine's new X server may refuse its first clients.
for ((i = 0; i < 100; i++)); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.2; done

# way WORDS: xdotool's command that takes the window away, what the line says.
for way in "windowclose:destroyed by another program" "windowkill:closed its connection"; do
  command=${way%%:*} words=${way#*:}
  "$bin" --window 2> "$work/stderr" &
  window_pid=$!
  shown=''
  for ((i = 0; i < 400; i++)); do
    shown=$(xdotool search --onlyvisible --name '^trilloben$' 2> /dev/null | head -n 1) && [[ -n $shown ]] && break
    sleep 0.05
  done
  [[ -n $shown ]] || { fail "$command: the window never showed"; continue; }
  xdotool "$command" "$shown" 2> /dev/null
  for ((i = 0; i < 60; i++)); do kill -0 "$window_pid" 2> /dev/null || break; sleep 0.05; done
  if kill -0 "$window_pid" 2> /dev/null; then
    fail "$command: still running 3 s after the window was taken away"
    kill -9 "$window_pid"
  fi
  wait "$window_pid"
  status=$?
  window_pid=''
  [[ $status == 1 ]] || fail "$command: exit status $status"
  [[ $(wc -l < "$work/stderr") == 1 ]] || fail "$command: stderr is not one line: $(cat "$work/stderr")"
  grep -qF "$words" "$work/stderr" || fail "$command: the line does not say \"$words\": $(cat "$work/stderr")"
  ! grep -q "X Error\|XIO" "$work/stderr" || fail "$command: Xlib's report reached stderr"
done
((failures == 0))
