#!/usr/bin/env bash
# Rewrites tests/cli/goldens/*.out from the built program: status, stdout
# and stderr of each command of commands.txt, on the shipped drive C:.
# Usage: scripts/update_goldens.sh [BUILD_DIR]   (default build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
binary="$top/$build/trilloben"
drive="$top/$build/drive-c"
[ -x "$binary" ] || { echo "update_goldens: build $build first" >&2; exit 2; }
dir="$top/tests/cli/goldens"
while read -r name args; do
  case "$name" in ''|'#'*) continue ;; esac
  out=$(mktemp) err=$(mktemp)
  set +e
  extra=()
  [[ $args == design* ]] && extra=(--drive-c "$drive")
  # shellcheck disable=SC2086  # the arguments are words
  "$binary" $args "${extra[@]}" > "$out" 2> "$err"
  status=$?
  set -e
  { echo "status $status"; echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"; } > "$dir/$name.out.new"
  mv "$dir/$name.out.new" "$dir/$name.out"
  rm -f "$out" "$err"
done < "$dir/commands.txt"
echo "update_goldens: $(grep -cv '^\(#\|$\)' "$dir/commands.txt") goldens written; review them with git diff"
