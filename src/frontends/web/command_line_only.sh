#!/bin/sh
# Asyncify instruments every function that might be on the stack while the
# program sleeps waiting for a key, and with exceptions that is nearly all of
# them. The command line's code never is: it runs to its end between two
# keys. This writes the list of functions asyncify leaves alone: the fixed
# patterns, and every function the command line's own code defines that the
# program's code does not define too.
#   command_line_only.sh NM PATTERNS.json OUT.json COMMAND-LINE-FILES... -- PROGRAM-FILES...
set -eu
nm=$1 patterns=$2 out=$3
shift 3
command_line="" program=""
side=command_line
for f in "$@"; do
  if [ "$f" = "--" ]; then side=program; continue; fi
  if [ "$side" = command_line ]; then command_line="$command_line $f"; else program="$program $f"; fi
done

# The program's own functions by their demangled names, one a line.
functions() {
  for f in "$@"; do "$nm" -C --defined-only "$f"; done |
    awk '$2 ~ /^[TtWw]$/ { sub(/^[^ ]+ [TtWw] /, ""); print }' | grep '^trilloben::.*(' | LC_ALL=C sort -u
}

tmp=$(mktemp -d "$(dirname "$out")/.command_line_only.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2086
functions $command_line > "$tmp/command_line"
# shellcheck disable=SC2086
functions $program > "$tmp/program"
# Asyncify cannot read a name whose angle brackets do not pair up
# (operator<): such a function stays instrumented.
LC_ALL=C comm -23 "$tmp/command_line" "$tmp/program" | grep -v 'operator[<>]' > "$tmp/only"
# wasm-opt takes the whole list as one argument, which the system caps at
# 128 KiB: the overloads of a name only the command line has are one
# pattern, "trilloben::Foo(*)*" for "trilloben::Foo(int)" and the rest; a
# name the program has too, or whose stem would not parse, stays whole.
awk '
  function stem(name,   s) {
    s = name
    gsub(/\(anonymous namespace\)/, "@", s)
    sub(/\(.*/, "", s)
    gsub(/@/, "(anonymous namespace)", s)
    return s
  }
  function pairs(s,   opened, closed) {
    opened = gsub(/</, "<", s)
    closed = gsub(/>/, ">", s)
    return opened == closed
  }
  NR == FNR { program[stem($0)] = 1; next }
  { s = stem($0); if (!(s in program) && pairs(s)) { if (!(s in listed)) print s "(*)*"; listed[s] = 1 } else print }
' "$tmp/program" "$tmp/only" > "$tmp/names"
{
  sed -e 's/[[:space:]]*\][[:space:]]*$//' "$patterns" | sed -e '/^[[:space:]]*$/d'
  sed -e 's/\\/\\\\/g; s/"/\\"/g; s/^/, "/; s/$/"/' "$tmp/names"
  echo "]"
} > "$tmp/out.json"
mv "$tmp/out.json" "$out"
