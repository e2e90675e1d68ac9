#!/usr/bin/env python3
"""The Monte Carlo's and the simulation's times, as whole processes:
`design astable --frequency 1k --tolerance 5 --fit --simulate --monte-carlo N`
(default 1000 runs; budget 30 s on a 15-core machine) and the plain
`--simulate` beside it, against the slowest of its three runs alone (the
same parts analysed with R3 at one setting; budget 1.3 times). Prints the
times and the runs a second.

    bench/monte_carlo.py BUILD_DIR [RUNS]      e.g. bench/monte_carlo.py build 1000
"""
import os
import subprocess
import sys
import time

BUDGET_S = 30.0
PLAIN_BUDGET = 1.3
# The 1 kHz fit's parts, for its runs one at a time.
FIT_PARTS = ["--r1", "91k", "--r2", "120k", "--r3", "10k", "--c", "6.8n", "--diode", "1N4148"]


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    base = [os.path.join(build, "trilloben"), "design", "astable", "--frequency", "1k", "--tolerance", "5",
            "--fit", "--drive-c", os.path.join(build, "drive-c"), "--simulate"]
    plain = timed(base)
    single = max(timed([os.path.join(build, "trilloben"), "analyse", "astable", *FIT_PARTS, "--pot", pot,
                        "--simulate"]) for pot in ("0", "0.5", "1"))
    whole = timed(base + ["--monte-carlo", str(runs)])
    cores = len(os.sched_getaffinity(0))
    print(f"--simulate alone                 {plain:7.2f} s, its slowest run alone {single:.2f} s: "
          f"{plain / single:.2f} times ({'within' if plain <= PLAIN_BUDGET * single else 'OVER'} {PLAIN_BUDGET})")
    print(f"--simulate --monte-carlo {runs:<6}  {whole:7.2f} s on {cores} cores, "
          f"{runs / max(whole - plain, 1e-9):.1f} runs a second")
    if runs == 1000 and cores >= 15:
        print(f"{'within' if whole <= BUDGET_S else 'OVER'} {BUDGET_S} s")
        return 0 if whole <= BUDGET_S else 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
