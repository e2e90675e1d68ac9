#!/usr/bin/env bash
# What the command line says at its edges: the remedy it names, the unit's
# case, an option given twice, why a folder cannot be used, a key file that
# starts with a byte-order mark, and what the help promises.
# usage: words.sh BINARY DRIVE_C KEYS
set -uo pipefail
bin=$(realpath "$1") drive=$(realpath "$2") keys=$(realpath "$3")
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# says STATUS WORDS ARGS...: that status, one line on stderr holding WORDS.
says() {
  local want=$1 words=$2
  shift 2
  "$bin" "$@" > out 2> err
  local got=$?
  [[ $got == "$want" ]] || fail "$* gave status $got, not $want: $(cat err)"
  [[ $(wc -l < err) == 1 ]] || fail "$* did not say one line: $(cat err)"
  grep -qF -- "$words" err || fail "$* did not say \"$words\": $(cat err)"
}
# never WORDS: the last stderr does not hold WORDS.
never() { ! grep -qF -- "$1" err || fail "it said \"$1\": $(cat err)"; }

# A remedy is never the choice already made (on a timer fast enough for
# the ask: past the NE555's 100 kHz the remedy is a faster timer).
says 2 "use --diode none" design astable --frequency 1M --timer TLC555 --diode 1N4148 --fit
never "use --diode 1N4148"
says 2 "use --diode none" design astable --frequency 1M --timer TLC555 --fit
never "use --diode 1N4148"
says 2 "use --diode 1N4148 or --diode none" design astable --frequency 200k --timer TLC555 --diode 1N4001 --fit
says 2 "(--timer TLC555)" design astable --frequency 1M --diode 1N4148 --fit
never "use --diode 1N4148"
# A value that rounds to zero is below the form's least, not zero.
says 2 "at least 0.09 Hz" design astable --frequency 1e-310
never "greater than zero"

# The unit's name in any case, as 1khz already was.
"$bin" design astable --frequency 1khz > lower 2> err || fail "1khz was refused: $(cat err)"
for spelling in 1KHZ 1kHZ 1kHz 1000HZ; do
  "$bin" design astable --frequency "$spelling" > upper 2> err || fail "$spelling was refused: $(cat err)"
  cmp -s lower upper || fail "$spelling gave another design than 1khz"
done
for spelling in 470OHM 470Ohms 470ohm 470R; do
  "$bin" analyse astable --r1 "$spelling" --r2 1k --c 1u > /dev/null 2> err || fail "$spelling was refused: $(cat err)"
done
"$bin" design astable --frequency 1k --supply 9V > /dev/null 2> err || fail "9V was refused: $(cat err)"
"$bin" design astable --frequency 1k --supply 9v > /dev/null 2> err || fail "9v was refused: $(cat err)"

# An option given twice says so.
says 2 "--frequency is given more than once" design astable --frequency 1k --frequency 2k
never "needs a value"
says 2 "--r1 is given more than once" analyse astable --r1 1k --r1 2k --r2 1k --c 1u
says 2 "--keys is given more than once" --headless --keys a --keys b
says 2 "--frequency needs a value" design astable --frequency

# A folder that is there but cannot be used says why.
ln -s loop1 loop2; ln -s loop2 loop1
says 2 "Too many levels of symbolic links" --headless --keys "$keys" --snapshot loop1/x.snap
never "no such directory"
says 2 "Too many levels of symbolic links" --drive-c loop1 --headless --keys "$keys"
says 2 "Too many levels of symbolic links" design astable --frequency 1k --drive-c loop1
says 2 "No such file or directory" design astable --frequency 1k --drive-c nowhere
mkdir closed
chmod 755 "$work"
runner=()
if [[ $(id -u) == 0 ]]; then
  runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  "${runner[@]}" test -x "$bin" || runner=(skip)
fi
if [[ ${runner[0]:-} == skip ]]; then
  echo "SKIP (in part): the binary is out of an unprivileged user's reach"
else
  chmod 000 closed
  cp "$keys" k.keys
  chmod 644 k.keys
  "${runner[@]}" "$bin" --headless --keys k.keys --snapshot closed/sub/x.snap > /dev/null 2> err
  [[ $? == 2 ]] || fail "a folder that cannot be searched was not refused: $(cat err)"
  grep -qF "Permission denied" err || fail "a folder that cannot be searched: $(cat err)"
  never "no such directory"
fi

# A key file saved with a byte-order mark plays as the same keys.
"$bin" --headless --keys "$keys" --snapshot plain.snap > /dev/null 2> err || fail "the plain key file: $(cat err)"
{ printf '\xef\xbb\xbf'; cat "$keys"; } > bom.keys
"$bin" --headless --keys bom.keys --snapshot bom.snap > /dev/null 2> err || fail "the key file with a byte-order mark: $(cat err)"
cmp -s plain.snap bom.snap || fail "the byte-order mark changed the run"

# The help says what the commands do.
"$bin" design astable --help | grep -q -- "--alternatives N .*0 to 100" || fail "design's help does not give --alternatives' limit"
says 2 "0 to 100" design astable --frequency 1k --fit --alternatives 101
"$bin" values --help | grep -q "2 a usage error" || fail "values --help does not say what status 2 is"
"$bin" values --help | tr '\n' ' ' | grep -q "2 a usage error or a list or file larger than 4 MiB" ||
  fail "values --help does not say that a file past 4 MiB is status 2"
truncate -s 5M big.dat
says 2 "larger than 4 MiB" values show big.dat

((failures == 0))
