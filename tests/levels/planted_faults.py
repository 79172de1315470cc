#!/usr/bin/env python3
"""The level build with validation fails on a fault planted in a source, naming the source file and
the JSON path: a field name the game does not know (found against the class registry), a class it
does not know, and a value of the wrong type (found by the game's own loader, --check-scenes).

    planted_faults.py REPOSITORY CANDYSHOP_BINARY

Each case builds from a copy of the repository's tools/ and levels/src/ (its assets linked in)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = "levels/src/level_06.json"

# (what is planted in the fields of the first node's first component, texts the failure must hold)
CASES = [
    ({"fieldOfVeiw": 55}, [SOURCE, "levels/level_06.json", "nodes[0].components[0].fields.fieldOfVeiw",
                           "has no field"]),
    ({"fieldOfView": "wide"}, [SOURCE, "levels/level_06.json", "nodes[0].components[0].fields.fieldOfView",
                               "expected a number"]),
    (None, [SOURCE, "nodes[0].components[0].class", "expected a registered component class", "Camra"]),
]


def main():
    repo, binary = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = 0
    for planted, expected in CASES:
        with tempfile.TemporaryDirectory(prefix="planted-") as root:
            shutil.copytree(os.path.join(repo, "tools"), os.path.join(root, "tools"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            shutil.copytree(os.path.join(repo, "levels", "src"), os.path.join(root, "levels", "src"))
            os.symlink(os.path.join(repo, "assets"), os.path.join(root, "assets"))
            path = os.path.join(root, SOURCE)
            with open(path) as f:
                doc = json.load(f)
            component = doc["nodes"][0]["components"][0]
            if planted is None:
                component["class"] = "Camra"
            else:
                component["fields"].update(planted)
            with open(path, "w") as f:
                json.dump(doc, f, indent=1)
            run = subprocess.run([sys.executable, os.path.join(root, "tools", "build_levels.py"), "--validate",
                                  binary, "--out", os.path.join(root, "built")], capture_output=True, text=True)
            said = run.stdout + run.stderr
            missing = [e for e in expected if e not in said]
            if run.returncode == 0 or missing:
                failures += 1
                print("planted %s: exit %d, missing %s in:\n%s" % (planted or "a class name", run.returncode,
                                                                   missing, said))
            else:
                print("planted %s: refused as expected" % (planted or "a class name"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
