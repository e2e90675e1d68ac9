#!/usr/bin/env bash
# The fuzz targets' speed: each target alone, one process, from its seed
# corpus (new inputs to a scratch folder), for SECONDS (600 by default); one
# line a target with its executions a second and the load average before
# and after, which says how far other work on the machine slowed it. An
# input that breaks a target is kept in BUILD_DIR/fuzz-findings/.
# FUZZ_NICE=N runs them at that niceness (0 by default).
# scripts/fuzz-rate.sh BUILD_DIR [SECONDS [TARGET...]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) seconds=${2:-600}
shift $(($# < 2 ? $# : 2))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$top/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|\.cpp$||')
fi
scratch=$(mktemp -d)
findings="$build/fuzz-findings"
mkdir -p "$findings"
trap 'rm -rf "$scratch"' EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }

failed=0
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  seeds=("$top/fuzz/corpus/$target")
  [ -d "${seeds[0]}" ] || seeds=()
  before=$(load)
  if ! (cd "$scratch" && exec nice -n "${FUZZ_NICE:-0}" "$build/fuzz/$target" \
          -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
          -artifact_prefix="$findings/$target-" "$scratch/$target" "${seeds[@]}" > "$scratch/$target.log" 2>&1); then
    tail -n 40 "$scratch/$target.log"
    echo "fuzz target $target found a problem; the input is in $findings/" >&2
    failed=1
    continue
  fi
  n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$target.log" | grep -o '[0-9]*$')
  t=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$scratch/$target.log" | grep -o '[0-9]* second' | grep -o '^[0-9]*')
  echo "$target: $n executions in ${t}s, $((n / (t > 0 ? t : 1))) a second (load $before before, $(load) after)"
done
exit "$failed"
