#!/usr/bin/env bash
# Measures the window's time to its first frame and the headless start-up
# with and without SDL in the program (the second a build of the same
# program that links SDL directly).
#   measure_startup.sh BUILD_DIR [RUNS]
# e.g. tests/window/measure_startup.sh build-window 50
set -euo pipefail
build=$(cd "$1" && pwd) runs=${2:-50}
work=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

first_frame=$(for _ in $(seq "$runs"); do
  SDL_AUDIODRIVER=dummy "$build/tests/window/window_first_frame" "$build/trilloben" --window
done | median)
echo "window, start to first frame: $first_frame ms (median of $runs)"

: >"$work/none.keys"
headless() {
  local exe=$1 t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$exe" --headless --keys "$work/none.keys" || true
    t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000 ))
  done | median
}
echo "headless start-up, program as built (no SDL): $(headless "$build/trilloben") us (median of $runs)"
echo "headless start-up, same program linking SDL:  $(headless "$build/tests/window/trilloben_sdl_linked") us (median of $runs)"
