#!/usr/bin/env python3
"""The level build stops, naming the file and JSON path, when a story walk and its station no
longer fit: a walker placed where its walk does not lead to its station, a route naming a walk
the table does not have, and a station placed after a walk its walker never takes.

    walks_checked.py REPOSITORY

Each case builds from a copy of the repository's tools/ and levels/src/ (its assets linked in)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def move_customer3(doc):
    node = next(n for n in doc["nodes"] if n.get("name") == "Customer3")
    node["transform"]["position"][0] += 0.5


def unknown_walk(doc):
    doc["routes"][1]["walks"][0] = "child.in"


def station_after_other_walk(doc):
    doc["stations"][1]["after"] = "customer.in"


# (source, what is planted, texts the failure must hold)
CASES = [
    ("levels/src/level_01.json", move_customer3,
     ["levels/src/level_01.json: nodes[9]: Customer3", "customer3.toCounter", "counterFront",
      "levels/src/parts/level_01_paths.json"]),
    ("levels/src/parts/level_05_paths.json", unknown_walk,
     ["levels/src/parts/level_05_paths.json: routes[1].walks[0]", "'child.in'"]),
    ("levels/src/parts/level_08_paths.json", station_after_other_walk,
     ["levels/src/parts/level_08_paths.json: stations[1].after", "keeper's walks", "'customer.in'"]),
]


def main():
    repo = os.path.abspath(sys.argv[1])
    failures = 0
    for source, plant, expected in CASES:
        with tempfile.TemporaryDirectory(prefix="walks-") as root:
            shutil.copytree(os.path.join(repo, "tools"), os.path.join(root, "tools"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            shutil.copytree(os.path.join(repo, "levels", "src"), os.path.join(root, "levels", "src"))
            os.symlink(os.path.join(repo, "assets"), os.path.join(root, "assets"))
            path = os.path.join(root, source)
            with open(path) as f:
                doc = json.load(f)
            plant(doc)
            with open(path, "w") as f:
                json.dump(doc, f, indent=1)
            run = subprocess.run([sys.executable, os.path.join(root, "tools", "build_levels.py"),
                                  "--out", os.path.join(root, "built")], capture_output=True, text=True)
            said = run.stdout + run.stderr
            missing = [e for e in expected if e not in said]
            if run.returncode == 0 or missing:
                failures += 1
                print("%s: exit %d, missing %s in:\n%s" % (plant.__name__, run.returncode, missing, said))
            else:
                print("%s: refused as expected" % plant.__name__)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
