#!/usr/bin/env bash
# A headless session under valgrind: no memory error and no leak, and the
# program's own exit status.
# usage: valgrind_session.sh BINARY KEYS EXPECTED_STATUS
set -uo pipefail
bin=$1 keys=$2 want=$3
command -v valgrind > /dev/null || { echo "valgrind is not installed"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --track-fds=no \
  "$bin" --headless --keys "$keys" --snapshot "$out/snapshot" --png "$out/picture.png"
got=$?
if [[ $got != "$want" ]]; then
  echo "exit status $got, expected $want (99: valgrind found errors)"
  exit 1
fi
[[ -s $out/snapshot && -s $out/picture.png ]] || { echo "no snapshot or picture written"; exit 1; }
