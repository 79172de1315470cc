#!/usr/bin/env python3
"""Whole-process figures of one or more builds, side by side in one run.

    bench/whole_process.py build/release [/path/to/other/build/release ...]

For each build (its folder holding app/candyshop, inside the checkout whose levels and assets it
plays), best of --runs runs:
- headless speed of every scene in the checkout's levels/scenes.json (or those given with
  --scenes): the scene played headless for 600 game seconds, less a run of 0 seconds (start-up
  and exit), as game seconds per wall second and per second of the process's CPU time (the
  steadier figure on a loaded machine);
- first frame: the main menu drawn once offscreen (--screenshot after one frame), the whole
  process from start to exit; builds that know --stats also give the time from start to the end
  of the first frame from their own log.
Runs use throw-away data folders. Give LP_NUM_THREADS=2 and taskset -c 0,1 for two cores.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import resource
import tempfile
import time

def source_of(build):
    """The checkout a build folder belongs to (build/release inside it): its levels and assets."""
    return os.path.dirname(os.path.dirname(os.path.abspath(build)))


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def run(binary, args, cpu=None):
    """Wall seconds and output of one run; its CPU seconds appended to `cpu` when given."""
    repo = source_of(os.path.dirname(os.path.dirname(binary)))
    with tempfile.TemporaryDirectory() as data:
        start, start_cpu = time.perf_counter(), children_cpu()
        out = subprocess.run([binary, "--levels", os.path.join(repo, "levels"), "--assets",
                              os.path.join(repo, "assets"), "--data-dir", data] + args,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
        if cpu is not None:
            cpu.append(children_cpu() - start_cpu)
        return time.perf_counter() - start, out.stdout


def scene_names(build):
    with open(os.path.join(source_of(build), "levels", "scenes.json")) as f:
        return [os.path.splitext(n)[0] for n in json.load(f)["scenes"]]


def headless_speed(binary, scene, runs):
    """Game seconds per wall second and per CPU second of `scene`: 600 s against 0 s, best runs."""
    walls, cpus = {}, {}
    for seconds in (600, 0):
        cpu = []
        walls[seconds] = min(run(binary, ["--headless", "--scene", str(scene), "--seconds", str(seconds)], cpu)[0]
                             for _ in range(runs))
        cpus[seconds] = min(cpu)
    return 600.0 / max(walls[600] - walls[0], 1e-9), 600.0 / max(cpus[600] - cpus[0], 1e-9)


def knows_stats(binary):
    return "--stats" in subprocess.run([binary, "--help"], stdout=subprocess.PIPE, text=True).stdout


def figures(build, runs, scenes):
    binary = os.path.join(build, "app", "candyshop")
    stats = knows_stats(binary)
    names = scene_names(build)
    result = {}
    for scene in scenes if scenes else range(len(names)):
        wall, cpu = headless_speed(binary, scene, runs)
        name = names[scene] if scene < len(names) else "?"
        result[f"headless game s per wall s, {scene} {name}"] = wall
        result[f"headless game s per CPU s, {scene} {name}"] = cpu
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
    return result | {
        "Level 1, headless 600 s run, wall s": long_,
        "start-up and exit, wall s": short,
        "main menu drawn once, whole process, ms": min(first) * 1000.0,
        "main menu first frame done after start, ms": min(first_done) if first_done else float("nan"),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--scenes", type=int, nargs="*", help="build indices (default: every scene)")
    a = parser.parse_args()
    results = [(b, figures(b, a.runs, a.scenes)) for b in a.builds]
    names = list(dict.fromkeys(n for _, r in results for n in r))
    width = max(len(n) for n in names)
    print(" " * width + "".join(f"  {b[-38:]:>38}" for b, _ in results))
    for n in names:
        print(f"{n:<{width}}" + "".join(f"  {r.get(n, float('nan')):>38.1f}" for _, r in results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
