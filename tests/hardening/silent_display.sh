#!/usr/bin/env bash
# A display server that takes the connection and never answers (a stalled
# forwarded X, a hung compositor): --window gives up after its time-out
# with one line and status 2, the default start comes up in the terminal
# instead, and SIGTERM ends the program at any moment of the wait.
# usage: silent_display.sh BINARY
set -uo pipefail
bin=$(realpath "$1")
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
command -v tmux > /dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
work=$(mktemp -d)
sock="trilloben-silent-$$"
server=''
trap 'tmux -L "$sock" kill-server 2> /dev/null; [[ -n $server ]] && kill $server 2> /dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Listens on a free X port over TCP and on a Wayland socket, takes every
# connection, reads what comes and answers nothing.
python3 - "$work" <<'PY' &
import os, select, socket, sys
work = sys.argv[1]
tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
for n in range(60, 200):
    try:
        tcp.bind(("127.0.0.1", 6000 + n))
        break
    except OSError:
        continue
tcp.listen(16)
local = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
local.bind(os.path.join(work, "wayland-silent"))
local.listen(16)
with open(os.path.join(work, "display.tmp"), "w") as f:
    f.write("127.0.0.1:%d\n" % n)
os.rename(os.path.join(work, "display.tmp"), os.path.join(work, "display"))
held = []
while True:
    ready, _, _ = select.select([tcp, local] + held, [], [])
    for r in ready:
        if r in (tcp, local):
            held.append(r.accept()[0])
        elif not r.recv(4096):
            held.remove(r)
PY
server=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "FAIL: the silent server did not start"; exit 1; }
display=$(cat "$work/display")
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# --window: one line, status 2, after the time-out and not much later.
start=$(date +%s)
DISPLAY=$display timeout 30 "$bin" --window < /dev/null > "$work/out" 2> "$work/err"
status=$?
took=$(($(date +%s) - start))
[[ $status == 2 ]] || fail "--window on a silent display gave status $status: $(cat "$work/err")"
[[ $(wc -l < "$work/err") == 1 ]] || fail "--window did not say one line: $(cat "$work/err")"
grep -qF "display $display does not answer" "$work/err" || fail "the line does not say the display is silent: $(cat "$work/err")"
((took <= 10)) || fail "--window took $took s to give up"

WAYLAND_DISPLAY=wayland-silent XDG_RUNTIME_DIR=$work DISPLAY='' timeout 30 "$bin" --window < /dev/null > "$work/out" 2> "$work/err"
status=$?
[[ $status == 2 ]] || fail "--window on a silent Wayland display gave status $status: $(cat "$work/err")"
grep -qF "Wayland display wayland-silent does not answer" "$work/err" || fail "Wayland: $(cat "$work/err")"

# SIGTERM in the middle of the wait ends it at once.
DISPLAY=$display "$bin" --window < /dev/null > /dev/null 2>&1 &
pid=$!
sleep 1
kill -TERM $pid
for ((i = 0; i < 50; i++)); do kill -0 $pid 2> /dev/null || break; sleep 0.02; done
if kill -0 $pid 2> /dev/null; then
  fail "SIGTERM during the display's wait did not end the program"
  kill -9 $pid
fi
wait $pid
status=$?
[[ $status == 143 ]] || fail "SIGTERM during the display's wait gave status $status"

# Without --window: the terminal, after the time-out, stderr quiet.
printf 'set -g status off\n' > "$work/tmux.conf"
tmux -L "$sock" -f "$work/tmux.conf" new-session -d -s t -x 80 -y 30 \
  "DISPLAY=$display $bin 2> $work/stderr; echo \$? > $work/status; sleep 30"
shown=''
for ((i = 0; i < 300; i++)); do
  tmux -L "$sock" capture-pane -p -t t | grep -qF "Press <ENTER> to continue." && { shown=yes; break; }
  sleep 0.05
done
[[ -n $shown ]] || { fail "no title screen in the terminal"; tmux -L "$sock" capture-pane -p -t t; }
tmux -L "$sock" send-keys -t t Enter 3 Enter
for ((i = 0; i < 100; i++)); do [[ -s $work/status ]] && break; sleep 0.05; done
[[ $(cat "$work/status" 2> /dev/null) == 0 ]] || fail "the terminal run ended with status $(cat "$work/status" 2> /dev/null)"
[[ ! -s $work/stderr ]] || fail "stderr was not quiet: $(cat "$work/stderr")"
((failures == 0))
