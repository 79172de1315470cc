#!/usr/bin/env python3
"""Checks every #include of the engine and game folders against the layer table below.

Each layer is one or more folders and builds on the layers it names (and on everything those
build on); engine/CMakeLists.txt links its libraries the same way. A file belongs to the layer
of the longest folder that holds it. An include of a file of the project is allowed when the
included file's layer is the including file's own or one it builds on; any other is printed as
FILE:LINE with the two layers, and the check fails.

    python3 tools/check_layers.py            # the repository this script is in
    python3 tools/check_layers.py --root DIR
    python3 tools/check_layers.py --self-test  # plants a bad include and sees it refused
"""

import argparse
import os
import re
import sys

# name, folders, the layers it builds on; lowest first.
ENGINE = [
    ("core", ["engine/core", "engine/time"], []),  # math, objects, nodes, world, log, settings, raw input
    ("text", ["engine/text"], ["core"]),  # string tables, languages
    ("scene", ["engine/scene"], ["text"]),  # class registry, scene files, loader, prefabs, actions
    ("render", ["engine/render"], ["scene"]),  # textures, sprites, meshes, materials, what is drawn
    ("camera", ["engine/camera"], ["scene"]),
    ("anim", ["engine/anim"], ["scene"]),
    ("audio", ["engine/audio"], ["scene"]),
    ("physics", ["engine/physics"], ["render", "camera"]),
    ("ui", ["engine/ui"], ["render", "audio"]),
    ("input", ["engine/input"], ["ui"]),  # keyboard axes, on-screen controls
    ("platform", ["engine/platform"], ["input"]),  # store, HTTP, XML, data folder, app services
    ("gl", ["engine/gl"], ["ui", "camera"]),  # the window and the OpenGL renderer
    ("ads", ["engine/ads"], ["platform", "gl"]),  # the simulated ad client, its overlay, the gate
]
ALL_ENGINE = [name for name, _, _ in ENGINE]
GAME = [
    ("adkit", ["adkit"], ALL_ENGINE),
    ("machines", ["machines"], ALL_ENGINE),
    ("flow", ["flow"], ["adkit"] + ALL_ENGINE),
    ("story", ["story"], ["flow", "machines"]),
    ("minigames", ["minigames"], ["flow"]),
    ("app", ["app"], ["story", "minigames"]),
]
LAYERS = ENGINE + GAME

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc", ".inl")


def reachable(layers):
    """Per layer, the set of layers its files may include (itself and all it builds on)."""
    uses = {name: list(below) for name, _, below in layers}
    out = {}

    def walk(name, seen):
        for below in uses[name]:
            if below not in seen:
                seen.add(below)
                walk(below, seen)
        return seen

    for name in uses:
        out[name] = walk(name, {name})
    return out


def check_table(layers):
    """The table itself must be one way: every layer builds only on layers listed before it."""
    problems = []
    seen = set()
    for name, _, below in layers:
        for b in below:
            if b not in seen:
                problems.append(f"layer table: {name} builds on {b}, which is not listed before it")
        seen.add(name)
    return problems


def layer_of(path, layers):
    best, best_len = None, -1
    for name, folders, _ in layers:
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len = name, len(folder)
    return best


def sources(root, layers):
    for _, folders, _ in layers:
        for folder in folders:
            for dirpath, _, files in os.walk(os.path.join(root, folder)):
                for f in sorted(files):
                    if f.endswith(SOURCE_SUFFIXES):
                        yield os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")


def check(root, layers=LAYERS, planted=None):
    """Problems as 'file:line: ...' texts. `planted` maps a path to extra lines after its own."""
    problems = check_table(layers)
    allowed = reachable(layers)
    files = sorted(set(sources(root, layers)))
    for path in files:
        own = layer_of(path, layers)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        lines += (planted or {}).get(path, [])
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if not os.path.isfile(os.path.join(root, target)):
                continue  # a library's header (<SDL.h>, "pugixml.hpp"), not one of ours
            theirs = layer_of(target, layers)
            if theirs is None:
                problems.append(f"{path}:{number}: includes {target}, which belongs to no layer")
            elif theirs not in allowed[own]:
                problems.append(f"{path}:{number}: {own} includes {theirs} ({target}), "
                                f"which {own} does not build on")
    return problems, len(files)


def self_test(root):
    """A planted include against the order is refused with its file, line and layers; the real
    tree passes; a table that runs back up is refused."""
    victim = "engine/core/Node.cpp"
    with open(os.path.join(root, victim), encoding="utf-8") as f:
        line = len(f.read().splitlines()) + 1
    problems, _ = check(root, planted={victim: ['#include "engine/ui/Canvas.hpp"']})
    expected = f"{victim}:{line}: core includes ui (engine/ui/Canvas.hpp), which core does not build on"
    ok = problems == [expected]
    if not ok:
        print("planted include: expected only\n  " + expected + "\ngot\n  " + "\n  ".join(problems))
    upward = [("low", ["engine/core"], ["high"]), ("high", ["engine/scene"], [])]
    if not any("not listed before it" in p for p in check_table(upward)):
        print("a table whose first layer builds on a later one was not refused")
        ok = False
    return ok


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=here, help="the repository to check")
    parser.add_argument("--self-test", action="store_true", help="plant a bad include and see it refused")
    args = parser.parse_args()
    if args.self_test:
        if not self_test(args.root):
            return 1
        print("layers: the planted include was refused")
        return 0
    problems, count = check(args.root)
    for p in problems:
        print(p)
    if problems:
        print(f"layers: {len(problems)} include(s) against the layer order (table in tools/check_layers.py)")
        return 1
    print(f"layers: {count} files, every include follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
