#!/usr/bin/env python3
"""Takes the README's close pictures of the machines, docs/screenshots/machine_<key>.png: the
machine playground (scene 13) with its follow camera pulled in towards the machine picked and
its picture rows hidden, from a copy of levels/ in a temporary folder (the level data itself
stays as it is).

Run from the repository root after a build: python3 tools/machine_shots.py [BINARY]
(default build/dev/app/candyshop).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# The machines in the picker's order, and how far in the camera comes (a share of its distance)
# and from which side (1 its own side, -1 the front).
SHOTS = [("excavator", 0.45, 1), ("compact_excavator", 0.5, -1), ("excavator_cutter", 0.45, 1),
         ("mobile_crane", 0.6, -1), ("rod_crane", 0.6, -1), ("bulldozer", 0.5, -1), ("road_roller", 0.5, -1),
         ("driller", 0.55, -1), ("pallet_jack", 0.5, -1), ("loader", 0.55, -1), ("concrete_mixer", 0.55, -1)]


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "dev", "app", "candyshop")
    with tempfile.TemporaryDirectory() as tmp:
        levels = os.path.join(tmp, "levels")
        shutil.copytree(os.path.join(ROOT, "levels"), levels)
        path = os.path.join(levels, "playground.json")
        with open(path) as f:
            original = json.load(f)
        for index, (key, near, side) in enumerate(SHOTS):
            doc = json.loads(json.dumps(original))
            for n in doc["nodes"]:
                for c in n.get("components", []):
                    if c["class"] == "FollowCamera":
                        c["fields"]["offsets"] = [[x * near * side, y * near, z * near * side]
                                                  for x, y, z in c["fields"]["offsets"]]
                        c["fields"]["lookHeight"] = 1.0
                if n.get("name") in ("Canvas", "Machines2Canvas"):
                    n["active"] = False
            with open(path, "w") as f:
                json.dump(doc, f)
            script = os.path.join(tmp, "pick.play")
            with open(script, "w") as f:
                f.write("call @MachinePicker.Select %d\nwait 2\n" % index)
            out = os.path.join(ROOT, "docs", "screenshots", "machine_%s.png" % key)
            subprocess.run([binary, "--levels", levels, "--assets", os.path.join(ROOT, "assets"), "--scene", "13",
                            "--window", "480x270", "--script", script, "--screenshot", out, "--after", "0.5"],
                           check=True, stdout=subprocess.DEVNULL)
            print(out)


if __name__ == "__main__":
    main()
