#!/usr/bin/env bash
# The fuzz targets' cost in instructions, which other work on the machine
# does not change (callgrind counts them): for each target,
#  - its own instructions an input, over every input of INPUTS/<target>
#    (the seed corpus unless FUZZ_INPUTS names a folder of grown corpora);
#  - the fuzzing loop's instructions an execution (mutation, the target, the
#    coverage bookkeeping) over FUZZ_RUNS executions (2000) from those inputs.
# valgrind cannot run AddressSanitizer's code, so this wants a fuzz build of
# its own without it; BUILD_DIR is configured and built when it has no build:
#   cmake -DTRILLOBEN_FUZZ=ON -DTRILLOBEN_FUZZ_ASAN=OFF -DCMAKE_CXX_FLAGS=-gdwarf-4
# (the debugging data as the Debian valgrind reads it).
# scripts/fuzz-instructions.sh BUILD_DIR [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$top/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|\.cpp$||')
fi
# A folder of bare target binaries (BUILD_DIR/fuzz/<target>, from another
# revision, say) is taken as it is.
if [ -f "$build/build.ninja" ] || [ ! -x "$build/fuzz/${targets[0]}" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTRILLOBEN_WERROR=ON -DTRILLOBEN_FUZZ=ON -DTRILLOBEN_FUZZ_ASAN=OFF -DCMAKE_CXX_FLAGS=-gdwarf-4 \
      -DTRILLOBEN_TESTS=OFF -DTRILLOBEN_BENCH=OFF > /dev/null
  fi
  cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-3}" --target "${targets[@]}" > /dev/null
fi
build=$(cd "$build" && pwd)
inputs=${FUZZ_INPUTS:-$top/fuzz/corpus}
runs=${FUZZ_RUNS:-2000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# callgrind OUT ARGS...: runs the target under callgrind; prints the
# instructions it counted, then the executions libFuzzer reports.
callgrind() {
  local out=$1; shift
  valgrind --tool=callgrind --callgrind-out-file="$scratch/cg" "$@" > "$scratch/$out.log" 2>&1 ||
    { tail -n 30 "$scratch/$out.log" >&2; return 1; }
  grep -o 'Collected : [0-9]*' "$scratch/$out.log" | grep -o '[0-9]*$'
}
executions() { grep -oE '^#[0-9]+' "$scratch/$1.log" | tail -n 1 | tr -d '#'; }

for target in "${targets[@]}"; do
  corpus="$inputs/$target"
  [ -d "$corpus" ] || { echo "no inputs for $target in $inputs" >&2; exit 1; }
  # Loading runs each input once (and an empty one first).
  own=$(callgrind own --toggle-collect=LLVMFuzzerTestOneInput \
          "$build/fuzz/$target" -runs=0 "$corpus")
  loaded=$(executions own)
  # A copy: the loop adds what it finds to its corpus.
  rm -rf "$scratch/corpus" && cp -r "$corpus" "$scratch/corpus"
  start=$(callgrind start "$build/fuzz/$target" -runs=0 "$scratch/corpus")
  rm -rf "$scratch/corpus" && cp -r "$corpus" "$scratch/corpus"
  # libFuzzer counts the loading among its runs.
  all=$(callgrind loop "$build/fuzz/$target" -seed=1 -runs=$((loaded + runs)) "$scratch/corpus")
  looped=$(($(executions loop) - $(executions start)))
  echo "$target: $((own / loaded)) instructions an input of its own ($loaded inputs)," \
       "$(((all - start) / looped)) an execution of the fuzzing loop ($looped executions)"
done
