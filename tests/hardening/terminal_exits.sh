#!/usr/bin/env bash
# Every way out of `trilloben --terminal` in tmux, from the text screen and
# from the graphics screen, gives the terminal back as it was: the stty
# settings, and the pane's modes as tmux sees them (main screen, cursor
# shown, no keypad or mouse modes left on), with a shell that answers.
# usage: terminal_exits.sh BINARY
set -uo pipefail
source "$(dirname "$0")/../support/tmux_session.sh" "$1" trilloben-exits
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

modes() {
  tm display -p -t t '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{mouse_any_flag} #{insert_flag} #{wrap_flag} #{origin_flag}'
}

start() {
  case_name=$1
  local args=("${@:2}")
  rm -f "$work/status" "$work/after" "$work/pid"
  tm send-keys -t t -l "clear; stty -a > $work/before; sh -c 'echo \$\$ > $work/pid; exec \"\$0\" \"\$@\"' $bin --terminal ${args[*]}; echo \$? > $work/status; stty -a > $work/after"
  tm send-keys -t t Enter
  wait_for_text "Press <ENTER> to continue." || fail "no title screen"
}

# Types text (=text) or tmux keys, one token each.
type_keys() {
  for token in "$@"; do
    if [[ $token == =* ]]; then tm send-keys -t t -l -- "${token#=}"; else tm send-keys -t t "$token"; fi
  done
}

to_astable_results() {
  type_keys Enter =1 Enter =1000 Enter =5 Enter
  wait_for_text "Press <ENTER> to return to the MAIN MENU." || fail "no results panel"
}

check_way_out() {
  local want=$1
  for ((i = 0; i < 100; i++)); do
    [[ -s $work/status && -s $work/after ]] && break
    sleep 0.05
  done
  if [[ ! -s $work/status ]]; then
    fail "the program did not end"
    kill -9 "$(cat "$work/pid")" 2> /dev/null
    sleep 0.5
    return
  fi
  sleep 0.1
  [[ $(cat "$work/status") == "$want" ]] || fail "exit status $(cat "$work/status"), expected $want"
  cmp -s "$work/before" "$work/after" || fail "stty settings changed: $(diff "$work/before" "$work/after" | head -4)"
  [[ $(modes) == "$shell_modes" ]] || fail "pane modes $(modes), before $shell_modes"
  local answer=$((RANDOM + 1000))
  tm send-keys -t t -l "echo \$(( $answer + 1 ))ok"
  tm send-keys -t t Enter
  wait_for_text "$((answer + 1))ok" || fail "the shell does not answer"
}

tm new-session -d -x 80 -y 30 -s t "env PS1='$ ' bash --norc --noprofile"
sleep 0.2
shell_modes=$(modes)

start selection-3
type_keys Enter =3 Enter
check_way_out 0

start ctrl-c-on-results
to_astable_results
type_keys C-c
wait_for_text "Hit any key to return to system" || fail "Ctrl+C on the results panel should wait for a key"
type_keys =q
check_way_out 0

mkdir -p "$work/empty-drive"
start fatal-stop --drive-c "$work/empty-drive"
type_keys Enter =1 Enter =1000 Enter =5 Enter
wait_for_text "Hit any key to return to system" || fail "no fatal stop without the value files"
type_keys =q
check_way_out 255

for signal in TERM HUP INT QUIT; do
  start "sig$signal-on-results"
  to_astable_results
  kill -s "$signal" "$(cat "$work/pid")"
  check_way_out $((128 + $(kill -l "$signal")))
done

start sigINT-at-menu
type_keys Enter
wait_for_text "MAIN MENU" || fail "no menu"
kill -s INT "$(cat "$work/pid")"
check_way_out 130

# Every other signal that ends a process by default: the terminal put back
# first, the signal's own status after. (Not SEGV: the sanitizer build
# takes that one for a fault of its own.)
for signal in ABRT ALRM USR1 USR2 PIPE XCPU VTALRM; do
  start "sig$signal-on-results"
  to_astable_results
  kill -s "$signal" "$(cat "$work/pid")"
  check_way_out $((128 + $(kill -l "$signal")))
done

# The pane closes while the graphics screen shows: the program ends.
start closed-on-results
to_astable_results
pid=$(cat "$work/pid")
tm kill-pane -t t
for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
kill -0 "$pid" 2> /dev/null && { fail "still runs after its terminal closed"; kill -9 "$pid"; }

((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
echo "every way out gave the terminal back"
