#!/usr/bin/env python3
"""Whole-process figures of one or more builds, side by side in one run.

    bench/whole_process.py build/release [/path/to/other/build/release ...]

For each build (its folder holding app/candyshop, inside the checkout whose levels and assets it
plays), best of --runs runs:
- headless speed: Level 1 (build index 3) played headless for 600 game seconds, less a run of 0
  seconds (start-up and exit), as game seconds per wall second;
- first frame: the main menu drawn once offscreen (--screenshot after one frame), the whole
  process from start to exit; builds that know --stats also give the time from start to the end
  of the first frame from their own log.
Runs use throw-away data folders. Give LP_NUM_THREADS=2 and taskset -c 0,1 for two cores.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

def source_of(build):
    """The checkout a build folder belongs to (build/release inside it): its levels and assets."""
    return os.path.dirname(os.path.dirname(os.path.abspath(build)))


def run(binary, args):
    repo = source_of(os.path.dirname(os.path.dirname(binary)))
    with tempfile.TemporaryDirectory() as data:
        start = time.perf_counter()
        out = subprocess.run([binary, "--levels", os.path.join(repo, "levels"), "--assets",
                              os.path.join(repo, "assets"), "--data-dir", data] + args,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
        return time.perf_counter() - start, out.stdout


def knows_stats(binary):
    return "--stats" in subprocess.run([binary, "--help"], stdout=subprocess.PIPE, text=True).stdout


def figures(build, runs):
    binary = os.path.join(build, "app", "candyshop")
    stats = knows_stats(binary)
    long_ = min(run(binary, ["--headless", "--scene", "3", "--seconds", "600"])[0] for _ in range(runs))
    short = min(run(binary, ["--headless", "--scene", "3", "--seconds", "0"])[0] for _ in range(runs))
    shot = os.path.join(tempfile.gettempdir(), "candyshop_first_frame.png")
    first, first_done = [], []
    for _ in range(runs):
        seconds, text = run(binary, ["--scene", "0", "--screenshot", shot, "--after", "0.0167"] +
                            (["--stats"] if stats else []))
        first.append(seconds)
        m = re.search(r"first frame done ([0-9.]+) ms", text)
        if m:
            first_done.append(float(m.group(1)))
    return {
        "headless game s per wall s": 600.0 / max(long_ - short, 1e-9),
        "headless 600 s run, wall s": long_,
        "start-up and exit, wall s": short,
        "main menu drawn once, whole process, ms": min(first) * 1000.0,
        "main menu first frame done after start, ms": min(first_done) if first_done else float("nan"),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--runs", type=int, default=3)
    a = parser.parse_args()
    results = [(b, figures(b, a.runs)) for b in a.builds]
    names = list(results[0][1].keys())
    width = max(len(n) for n in names)
    print(" " * width + "".join(f"  {b[-38:]:>38}" for b, _ in results))
    for n in names:
        print(f"{n:<{width}}" + "".join(f"  {r[n]:>38.1f}" for _, r in results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
