#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, starting from its seed
# corpus; new inputs go to a scratch folder, never into fuzz/corpus.
# scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) seconds=$2; shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$top/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|\.cpp$||')
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  seeds=("$top/fuzz/corpus/$target")
  [ -d "${seeds[0]}" ] || seeds=()
  log="$scratch/$target.log"
  if ! (cd "$scratch" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$scratch/$target" "${seeds[@]}" >"$log" 2>&1); then
    tail -n 60 "$log"
    echo "fuzz target $target found a problem" >&2
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  echo "$target: $runs executions in ${seconds}s, nothing found"
done
