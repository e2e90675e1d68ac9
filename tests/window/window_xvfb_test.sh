#!/usr/bin/env bash
# Types whole designs into a real window under Xvfb and checks after every
# step that the window shows exactly what a headless run of the same keys
# pictures (scaled to the window's 4:3 area), then closes the window and
# expects status 0.
#   window_xvfb_test.sh TRILLOBEN WINDOW_COMPARE SEND_CLOSE WORK_DIR
set -euo pipefail
prog=$1 compare=$2 send_close=$3 work=$4
mkdir -p "$work"
cd "$work"
rm -f ./*.ppm ./*.png ./*.snap ./*.keys ./*.txt ./*.log

xvfb_pid='' window_pid=''
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>display.txt 2>xvfb.log &
xvfb_pid=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$(cat display.txt)"
# A busy machine's new X server may refuse its first clients: the window
# starts once the display answers one.
timeout 20 sh -c 'until xdotool getmouselocation >/dev/null 2>&1; do sleep 0.2; done' ||
  { echo "Xvfb answers no client"; cat xvfb.log; exit 1; }

# No sound card here: the bell must stay silent, never an error.
SDL_AUDIODRIVER=dummy "$prog" --window >window.log 2>&1 &
window_pid=$!
# The window may take a while to show on a busy machine.
wid=$(timeout 20 sh -c 'until xdotool search --sync --onlyvisible --name "^trilloben\$" 2>/dev/null; do sleep 0.5; done' | head -n 1 || true)
[ -n "$wid" ] || { echo "no window"; cat window.log; exit 1; }
xdotool mousemove --window "$wid" 20 20
xdotool windowfocus "$wid"

# The window's program is running (an ended child stays as a zombie until waited for).
alive() {
  local state
  state=$(ps -o stat= -p "$window_pid" 2>/dev/null) && [[ $state != Z* ]]
}

: >all.keys
# Each argument: t:TEXT typed as it stands, or k:KEYSYM pressed.
press() {
  local token
  for token in "$@"; do
    case $token in
      t:*) xdotool type --delay 15 -- "${token#t:}"; printf '%s' "${token#t:}" >>all.keys ;;
      k:Return) xdotool key Return; printf '\n' >>all.keys ;;
      k:BackSpace) xdotool key BackSpace; printf '{Backspace}' >>all.keys ;;
      k:Left) xdotool key Left; printf '{Left}' >>all.keys ;;
      k:Delete) xdotool key Delete; printf '{Delete}' >>all.keys ;;
      *) echo "unknown token $token"; exit 1 ;;
    esac
  done
}

# The window must come to show what the headless run of all keys so far shows.
expect_same() {
  local what=$1 n=$2
  "$prog" --headless --keys all.keys --png "$n.png" --snapshot "$n.snap" || true
  pngtopnm "$n.png" >"$n-picture.ppm"
  read -r _ row column < <(grep '^cursor ' "$n.snap")
  local verdict=''
  for _ in $(seq 100); do
    alive || { echo "$what: the window program ended"; cat window.log; exit 1; }
    import -silent -window "$wid" -depth 8 "ppm:$n-window.ppm"
    if verdict=$("$compare" "$n-window.ppm" "$n-picture.ppm" "$row" "$column"); then
      echo "$what: $verdict"
      return 0
    fi
    sleep 0.1
  done
  echo "$what: $verdict"
  echo "see $work/$n-window.ppm and $work/$n.png"
  exit 1
}

expect_same "title screen" 0
press k:Return
expect_same "main menu" 1
press t:1 k:Return
expect_same "astable form" 2
press t:10000 k:BackSpace k:Return t:5 k:Return
expect_same "astable results" 3
press k:Return
expect_same "main menu again" 4
press t:2 k:Return t:0.001 k:Return t:12 k:Left k:Delete t:2 k:Return t:5 k:Return
expect_same "monostable results" 5
press k:Return
expect_same "main menu at the end" 6
# A wider window: the picture keeps 4:3 between black side bars.
xdotool windowsize "$wid" 1000 600
expect_same "resized main menu" 7
press t:1 k:Return
expect_same "astable form in the resized window" 8

"$send_close" "$wid"
status=0
for _ in $(seq 100); do alive || break; sleep 0.05; done
wait "$window_pid" || status=$?
window_pid=''
echo "closing the window: exit status $status"
[ "$status" -eq 0 ] || { cat window.log; exit 1; }
