#!/usr/bin/env python3
"""What the analytic spread adds to a design, against its budget of 2 ms:
runs bench/spread_bench and says, for each case, its time and whether it
keeps within the budget; and a whole `design --fit --guarantee` process with
ten alternatives against its 50 ms (the median of 21 runs). Exit status 1
when one does not keep within its budget.

    bench/spread.py BUILD_DIR      e.g. bench/spread.py build
"""
import json
import os
import statistics
import subprocess
import sys
import time

BUDGET_MS = 2.0
GUARANTEE_BUDGET_MS = 50.0
GUARANTEE = ["design", "astable", "--frequency", "1k", "--tolerance", "5", "--fit", "--guarantee", "6",
             "--alternatives", "10"]


def whole_process_ms(build):
    command = [os.path.join(build, "trilloben")] + GUARANTEE + ["--drive-c", os.path.join(build, "drive-c")]
    times = []
    for _ in range(21):
        start = time.perf_counter_ns()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter_ns() - start) / 1e6)
    return statistics.median(times)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    program = os.path.join(build, "bench", "spread_bench")
    result = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true"],
                            capture_output=True, text=True, check=True)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    over = False
    for bench in json.loads(result.stdout)["benchmarks"]:
        if bench.get("aggregate_name") != "median":
            continue
        ms = bench["real_time"] * scale[bench["time_unit"]]
        within = ms <= BUDGET_MS
        over = over or not within
        print(f"{bench['run_name']:<28} {ms:8.3f} ms  {'within' if within else 'OVER'} {BUDGET_MS} ms")
    ms = whole_process_ms(build)
    within = ms <= GUARANTEE_BUDGET_MS
    over = over or not within
    print(f"{'fit --guarantee, 10 alternatives':<28} {ms:8.3f} ms  {'within' if within else 'OVER'} "
          f"{GUARANTEE_BUDGET_MS} ms (whole process)")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
