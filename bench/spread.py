#!/usr/bin/env python3
"""What the analytic spread adds to a design, against its budget of 2 ms:
runs bench/spread_bench and says, for each case, its time and whether it
keeps within the budget. Exit status 1 when one does not.

    bench/spread.py BUILD_DIR      e.g. bench/spread.py build
"""
import json
import os
import subprocess
import sys

BUDGET_MS = 2.0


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
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
