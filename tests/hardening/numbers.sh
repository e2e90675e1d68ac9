#!/usr/bin/env bash
# Numbers on the command line at the edges of what the tool can hold: too
# large or too small for it, echoed back when refused, and time limits.
# usage: numbers.sh BINARY CASE
set -uo pipefail
bin=$(realpath "$1") case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

# refused WORDS ARGS...: status 2 and one line on stderr holding WORDS.
refused() {
  local words=$1
  shift
  timeout 20 "$bin" "$@" > out 2> err
  local got=$?
  [[ $got == 2 ]] || fail "$* gave status $got, not 2: $(head -c 300 err)"
  [[ $(wc -l < err) == 1 ]] || fail "$* did not say one line: $(head -c 300 err)"
  grep -q -- "$words" err || fail "$* did not say \"$words\": $(head -c 300 err)"
}

case $case_name in
  range)
    # Beyond single precision either way: refused, never inf, nan or zero.
    for value in 1e39 -1e39 3.5e38; do
      refused "too large" analyse astable --r1 "$value" --r2 1k --c 1u --format json
      refused "too large" analyse astable --r1 1k --r2 1k --c "$value"
      refused "too large" analyse monostable --r1 1k --c 1u --supply 9 --r2 "$value"
      refused "too large" design astable --frequency 1k --supply "$value"
    done
    for value in 1e-39 1e-310 1e-400; do
      refused "too small" analyse astable --r1 1k --r2 1k --c "$value" --format json
      refused "too small" analyse astable --r1 1k --r2 1k --c 1u --r3 "$value" --pot 0.5
      refused "too small" design monostable --pulse 1m --supply 9 --trigger-width "$value"
    done
    refused "out of range" analyse astable --r1 1e400 --r2 1k --c 1u
    refused "out of range" design astable --frequency 1e400
    # The entry form's own range for what it takes: the least it takes for
    # a value that only rounds to zero.
    refused "at least 0.09 Hz" design astable --frequency 1e-310
    refused "at least 0.09 Hz" design astable --frequency 1e-400
    refused "at most 108 MHz" design astable --frequency 1e39
    refused "give --r2" analyse monostable --r1 1k --c 1u --supply 3e38 --format json
    # At the very edges the results are still numbers.
    for parts in "--r1 3e38 --r2 3e38 --c 3e38" "--r1 2e-38 --r2 2e-38 --c 2e-38"; do
      for format in json text csv; do
        "$bin" analyse astable $parts --format $format > out 2> err
        grep -qiE '\binf\b|\bnan\b' out && fail "analyse $parts --format $format printed inf or nan"
      done
      "$bin" analyse astable $parts --format json | python3 -c 'import json, sys; json.load(sys.stdin)' ||
        fail "analyse $parts: the JSON does not parse"
    done
    ;;
  echo)
    # A refused number is echoed printable and short: no escape reaches the terminal.
    long=$(head -c 100000 /dev/zero | tr '\0' 7)
    for value in $'1\e[2J' $'12\x9b31m' $'\xff\xfe1' "1$long" "$long"; do
      refused "--frequency" design astable --frequency "$value"
      LC_ALL=C grep -q $'[\x01-\x1f\x7f]' err && fail "control bytes reached stderr: $(od -c err | head -3)"
      (($(wc -c < err) < 400)) || fail "a refusal of $(wc -c < err) bytes"
      iconv -f UTF-8 -t UTF-8 err > /dev/null 2>&1 || fail "the refusal is not UTF-8: $(od -c err | head -3)"
    done
    ;;
  sim-timeout)
    # A time limit beyond what a clock holds is refused, not a run out of time at once.
    for value in 1e10 1e300 inf; do
      refused "--sim-timeout" design astable --frequency 1k --simulate --sim-timeout "$value"
      refused "--sim-timeout" analyse astable --r1 1k --r2 1k --c 1u --simulate --sim-timeout "$value"
    done
    refused "greater than zero" design astable --frequency 1k --simulate --sim-timeout 0
    ;;
  *) echo "unknown case $case_name"; exit 1 ;;
esac
((failures == 0))
