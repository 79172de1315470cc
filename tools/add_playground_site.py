#!/usr/bin/env python3
"""Puts the building site's scenery round the machine playground (playground.json, written by
tools/make_machine_scenes.py and make_machines2_scenes.py): the road along its far side and the
fence past it at the ground's end, the hut and the piles past the driven machines' limits (34 m
out), cones at its corners, trees, bushes, the hills where the ground ends and the clouds over
them. None of it has a collider, and none stands where a machine can drive.

A stage of tools/build_levels.py, after the playground's own recipes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_paths import out  # noqa: E402
import site_parts as site  # noqa: E402

SCENERY = site.scenery(
    site.road("Road", (-36, 37.6), (36, 37.6))
    + site.fence("Fence", (-15, 39.6), (15, 39.6))
    + [site.thing("hut", "Hut", [-38, 0, 18], -90), site.thing("sand", "SandPile", [-39.3, 0, 27], 0, 0.8),
       site.thing("bricks", "Bricks", [38.6, 0, 20], 80), site.thing("bricks", "Bricks2", [38.8, 0, 23], 100),
       site.thing("hut", "Hut2", [12, 0, -38.5], 180)]
    + [site.thing("cone", "Cone%d" % i, p) for i, p in enumerate(
        [[-17, 0, 39.5], [17, 0, 39.5], [-37, 0, -37], [37, 0, -37], [-37, 0, 10], [37, 0, 10]])]
    + [site.thing("tree", "Tree%d" % i, p, y, sc) for i, (p, y, sc) in enumerate(
        [([-38, 0, 37], 0, 1.3), ([38, 0, 37], 40, 1.2), ([-38.5, 0, 0], 80, 1.2), ([38.5, 0, -8], 20, 1.3),
         ([-20, 0, -38.5], 60, 1.1), ([25, 0, -38], 10, 1.2)])]
    + [site.thing("bush", "Bush%d" % i, p, y) for i, (p, y) in enumerate(
        [([-38, 0, 33], 0), ([38, 0, 30], 60), ([-38.5, 0, -15], 120), ([0, 0, -38.5], 30), ([38.5, 0, 3], 90)])]
    + [site.thing("hills", "Hills", [0, 0, 0])] + site.clouds([0, 0]))


def main():
    path = out("playground.json")
    with open(path) as f:
        scene = json.load(f)
    nodes = scene["nodes"]
    at = next(i for i, n in enumerate(nodes) if n["name"] == "Ground") + 1
    nodes.insert(at, SCENERY)
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
