#!/usr/bin/env bash
# SIGTERM and SIGHUP end the terminal front end within a second even while
# it scans a huge value file (a 1 GB file of zeros takes it many seconds),
# and the terminal is put back as it was: its stty settings, the main
# screen and the cursor.
# usage: long_scan_signals.sh BINARY SHIPPED_DRIVE_C
set -uo pipefail
bin=$(realpath "$1") shipped=$2
command -v tmux > /dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
export LC_ALL=C.UTF-8
work=$(mktemp -d)
sock="trilloben-scan-$$"
trap 'tmux -L "$sock" kill-server 2> /dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir -p "$work/drive/quorvelt"
cp "$shipped"/quorvelt/*.DAT "$work/drive/quorvelt/"
rm "$work/drive/quorvelt/5RESARY.DAT"
truncate -s 1G "$work/drive/quorvelt/5RESARY.DAT"

printf 'set -g status off\nset -g escape-time 0\n' > "$work/tmux.conf"
tm() { tmux -L "$sock" -f "$work/tmux.conf" "$@"; }
tm new-session -d -s t -x 80 -y 30
wait_for_text() {
  for ((i = 0; i < 100; i++)); do
    tm capture-pane -p -t t | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  return 1
}

for signal in TERM HUP; do
  rm -f "$work/status" "$work/pid"
  tm send-keys -t t -l "clear; stty -a > $work/before; sh -c 'echo \$\$ > $work/pid; exec \"\$0\" \"\$@\"' $bin --terminal --drive-c $work/drive; echo \$? > $work/status; stty -a > $work/after"
  tm send-keys -t t Enter
  wait_for_text "Press <ENTER> to continue." || { fail "$signal: no title screen"; continue; }
  # The astable at 1000 Hz and 5 %: the lookups scan the file of zeros.
  tm send-keys -t t Enter 1 Enter 1000 Enter 5 Enter
  sleep 1.5
  pid=$(cat "$work/pid")
  kill -0 "$pid" 2> /dev/null || { fail "$signal: the scan ended before the signal"; continue; }
  kill -s "$signal" "$pid"
  start=$(date +%s%N)
  while kill -0 "$pid" 2> /dev/null; do
    (($(date +%s%N) - start > 5000000000)) && break
    sleep 0.02
  done
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  if kill -0 "$pid" 2> /dev/null; then
    fail "$signal: still scanning 5 s after the signal"
    kill -9 "$pid"
  fi
  # The scan takes many seconds; a loaded machine (the sanitizer build, all
  # tests at once) may add a little to the second the program takes.
  ((elapsed_ms < 2000)) || fail "$signal: took $elapsed_ms ms to end"
  for ((i = 0; i < 100; i++)); do [[ -s $work/after ]] && break; sleep 0.05; done
  want=$((128 + $(kill -l "$signal")))
  [[ $(cat "$work/status") == "$want" ]] || fail "$signal: exit status $(cat "$work/status"), not $want"
  cmp -s "$work/before" "$work/after" || fail "$signal: stty settings differ: $(diff "$work/before" "$work/after")"
  modes=$(tm display -p -t t '#{alternate_on} #{cursor_flag}')
  [[ $modes == "0 1" ]] || fail "$signal: alternate screen and cursor are \"$modes\", not \"0 1\""
  rm -f "$work/after"
done

# SIGTSTP in the middle of the scan stops the program at once, the terminal
# given back while it is stopped (the shell, which runs on, finds its stty
# settings as they were); fg takes it on, and SIGTERM still ends it.
rm -f "$work/status" "$work/pid" "$work/after"
tm send-keys -t t -l "clear; stty -a > $work/before; sh -c 'echo \$\$ > $work/pid; exec \"\$0\" \"\$@\"' $bin --terminal --drive-c $work/drive; echo \$? > $work/status; stty -a > $work/after"
tm send-keys -t t Enter
if wait_for_text "Press <ENTER> to continue."; then
  tm send-keys -t t Enter 1 Enter 1000 Enter 5 Enter
  sleep 1.5
  pid=$(cat "$work/pid")
  kill -s TSTP "$pid"
  stopped=''
  for ((i = 0; i < 50; i++)); do
    [[ $(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null) == T ]] && { stopped=yes; break; }
    sleep 0.02
  done
  [[ -n $stopped ]] || fail "TSTP: not stopped within a second of the signal"
  modes=$(tm display -p -t t '#{alternate_on} #{cursor_flag}')
  [[ $modes == "0 1" ]] || fail "TSTP: while stopped, alternate screen and cursor are \"$modes\", not \"0 1\""
  for ((i = 0; i < 100; i++)); do [[ -s $work/after ]] && break; sleep 0.05; done
  cmp -s "$work/before" "$work/after" || fail "TSTP: stty settings while stopped differ: $(diff "$work/before" "$work/after")"
  tm send-keys -t t -l "fg"
  tm send-keys -t t Enter
  sleep 0.5
  [[ $(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null) != T ]] || fail "TSTP: fg did not take it on"
  kill -s TERM "$pid"
  for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2> /dev/null || break; sleep 0.02; done
  if kill -0 "$pid" 2> /dev/null; then
    fail "TSTP: SIGTERM after fg did not end it"
    kill -9 "$pid"
  fi
else
  fail "TSTP: no title screen"
fi
((failures == 0))
