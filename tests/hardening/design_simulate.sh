#!/usr/bin/env bash
# `trilloben design --simulate` with an ngspice that never finishes and
# starts a child of its own (a fake one first on PATH): SIGTERM ends the
# command at once, and --sim-timeout ends all its runs together; either way
# none of the runs (they go side by side) nor their children is left
# running, nor a scratch folder behind.
# usage: design_simulate.sh BINARY
set -uo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'kill -9 $(cat "$work"/*.pid 2> /dev/null) 2> /dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir "$work/bin" "$work/tmp"
cat > "$work/bin/ngspice" << SCRIPT
#!/bin/sh
echo \$\$ > $work/ngspice.\$\$.pid
sleep 300 &
echo \$! > $work/child.\$\$.pid
wait
SCRIPT
chmod +x "$work/bin/ngspice"
export PATH="$work/bin:$PATH" TMPDIR="$work/tmp"

running() { [[ -n $1 && -e /proc/$1 ]] && ! grep -q '^State:.*Z' "/proc/$1/status" 2> /dev/null; }
# A killed process may take a moment to go on a loaded machine; one left
# behind runs for minutes.
lingers() {
  local pid file
  for file in "$work"/$1.*.pid; do
    pid=$(cat "$file" 2> /dev/null)
    for ((i = 0; i < 100; i++)); do
      running "$pid" || continue 2
      sleep 0.02
    done
    return 0
  done
  return 1
}
started() { compgen -G "$work/child.*.pid" > /dev/null; }

"$bin" design astable --frequency 1000 --simulate > /dev/null 2>&1 &
program=$!
for ((i = 0; i < 200; i++)); do started && break; sleep 0.02; done
started || { echo "the fake ngspice never started"; exit 1; }
for ((i = 0; i < 100; i++)); do (($(compgen -G "$work/child.*.pid" | wc -l) == 3)) && break; sleep 0.02; done
(($(compgen -G "$work/child.*.pid" | wc -l) == 3)) || fail "the three runs (R3 at 0, 0.5, 1) do not go side by side"
kill -s TERM "$program"
start=$(date +%s%N)
wait "$program"
status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
((elapsed_ms < 2000)) || fail "took $elapsed_ms ms to end"
[[ $status == 143 ]] || fail "exit status $status, not 143"
lingers ngspice && fail "ngspice still runs"
lingers child && fail "ngspice's child still runs"
[[ -z $(ls -A "$work/tmp") ]] || fail "the scratch folder was left: $(ls -A "$work/tmp")"

# One deadline for the three runs (R3 at 0, 0.5 and 1), not one each.
rm -f "$work"/*.pid
start=$(date +%s%N)
"$bin" design astable --frequency 1000 --simulate --sim-timeout 1 > "$work/out" 2> "$work/err"
status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
((elapsed_ms < 3000)) || fail "three runs with --sim-timeout 1 took $elapsed_ms ms"
[[ $status == 1 ]] || fail "runs out of time gave status $status"
grep -q "out of the time allowed" "$work/out" || fail "the report does not say the time ran out"
lingers ngspice && fail "ngspice still runs after its time"
lingers child && fail "ngspice's child still runs after its time"
[[ -z $(ls -A "$work/tmp") ]] || fail "the scratch folder was left: $(ls -A "$work/tmp")"
((failures == 0))
