#!/usr/bin/env python3
"""Builds the game's level data: every scene and prefab in levels/ (and Level 8's cake shop for
the tests, tests/play/level8_cake/) from its sources. The sources are levels/src/ (scenes and
prefabs written by hand, copied through as they are, and the hand-written parts that recipes
build on, levels/src/parts/) and the recipes in tools/ below. Never edit levels/*.json by hand:
edit the sources, then run this again.

    python3 tools/build_levels.py             writes levels/ and tests/play/level8_cake/
    python3 tools/build_levels.py --out DIR   writes DIR/levels/ and DIR/tests/play/level8_cake/
    python3 tools/build_levels.py --check     builds into a temporary folder and fails, naming the
                                              first difference and the sources to edit, where a
                                              committed output is not what its sources make

The recipes run in the order below, each into the same staging folder (passed as --out), so a
later one may read what an earlier one wrote in this run, but never a committed output.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(ROOT, "levels", "src")
# Where each staging folder goes in the repository (and under --out).
LEVELS = os.path.join("levels")
CAKE = os.path.join("tests", "play", "level8_cake")

# The recipes in dependency order: (recipe, the other tools/ modules it builds on, what it reads
# from levels/src/). A file in levels/src/ outside parts/ that a recipe reads is not copied through.
STAGES = [
    ("make_candy_prefabs.py", [], []),
    ("make_character.py", [], ["parts/character.json"]),
    ("make_machine_scenes.py", [], []),
    ("make_machines2_scenes.py", ["make_machine_scenes.py"], []),  # adds to the playground
    ("make_level1_shop.py", ["make_candy_prefabs.py"], ["level_01.json"]),
    ("make_level2.py", ["level_parts.py"], ["parts/common.json"]),
    ("make_level3.py", ["level_parts.py"], ["parts/common.json"]),
    ("make_level5.py", [], ["parts/level_05.json"]),
    ("make_level8.py", [], ["parts/common.json", "parts/level_08.json"]),
    ("make_finale.py", ["level_parts.py"], ["parts/common.json"]),
    ("add_tap_answers.py", [], []),  # patches what the stages above wrote and the copied scenes
]


def snapshot(folder):
    """{path: (contents, time written)}: a stage that writes a file again unchanged still counts
    among its sources."""
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = (f.read(), os.stat(path).st_mtime_ns)
    return files


def hand_written():
    """The files of levels/src/ that are copied through: all but parts/ and what recipes read."""
    read = {s for _, _, sources in STAGES for s in sources}
    found = []
    for base, dirs, names in os.walk(SRC):
        dirs[:] = sorted(d for d in dirs if os.path.relpath(os.path.join(base, d), SRC) != "parts")
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(base, name), SRC)
            if name.endswith(".json") and rel not in read:
                found.append(rel)
    return found


def with_note(rel, data, sources):
    """Heads an output with the note of where it comes from, as its first key ("generated"; the
    game's loaders read past it). Every file is written with one key per line, so the rest of it
    stays byte for byte what its recipe wrote."""
    if not data.startswith(b"{\n "):
        sys.exit("%s: expected a JSON object written with one key per line" % rel)
    what = "the source" if len(sources) == 1 else "the sources"
    note = "by tools/build_levels.py from %s \u2014 edit %s, then run python3 tools/build_levels.py" % (
        ", ".join(sources), what)
    return b"{\n " + json.dumps({"generated": note}, ensure_ascii=False)[1:-1].encode() + b",\n" + data[2:]


def build(stage):
    """Builds everything into stage/levels and stage/tests/play/level8_cake. Returns the outputs,
    {path relative to the repository: (bytes, [sources])}, each headed with its note."""
    levels, cake = os.path.join(stage, LEVELS), os.path.join(stage, CAKE)
    os.makedirs(os.path.join(levels, "prefabs"))
    os.makedirs(cake)
    sources = {}
    for rel in hand_written():
        os.makedirs(os.path.dirname(os.path.join(levels, rel)), exist_ok=True)
        shutil.copyfile(os.path.join(SRC, rel), os.path.join(levels, rel))
        sources[os.path.join(LEVELS, rel)] = ["levels/src/" + rel.replace(os.sep, "/")]
    for recipe, helpers, reads in STAGES:
        before = snapshot(stage)
        run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", recipe), "--out", levels,
                              "--cake-out", cake], cwd=ROOT, capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout + run.stderr)
            sys.exit("tools/%s failed (exit %d)" % (recipe, run.returncode))
        if run.stdout.strip():
            print("tools/%s: %s" % (recipe, run.stdout.strip().replace("\n", "\n  ")))
        made = ["tools/" + t for t in [recipe] + helpers] + ["levels/src/" + s for s in reads]
        for rel, data in snapshot(stage).items():
            if before.get(rel) != data:
                have = sources.setdefault(rel, [])
                have += [m for m in made if m not in have]
    return {rel: (with_note(rel, data, sources[rel]), sources[rel])
            for rel, (data, _) in sorted(snapshot(stage).items())}


def committed_outputs():
    """The JSON files in the repository's output folders (levels/ outside src/, the cake shop's)."""
    found = set()
    for folder in (LEVELS, CAKE):
        for base, dirs, names in os.walk(os.path.join(ROOT, folder)):
            dirs[:] = [d for d in dirs if os.path.join(base, d) != SRC]
            for name in names:
                if name.endswith(".json"):
                    found.add(os.path.relpath(os.path.join(base, name), ROOT))
    return found


def first_difference(want, have):
    a, b = want.decode().split("\n"), have.decode().split("\n")
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i + 1, x, y
    n = min(len(a), len(b))
    return n + 1, a[n] if n < len(a) else "(end of file)", b[n] if n < len(b) else "(end of file)"


def clip(text, n=100):
    text = text.strip()
    return text if len(text) <= n else text[:n] + "..."


def check(outputs):
    problems = []
    for rel, (data, sources) in outputs.items():
        path = os.path.join(ROOT, rel)
        if not os.path.exists(path):
            problems.append("%s: missing (the build makes it from %s)" % (rel, ", ".join(sources)))
            continue
        with open(path, "rb") as f:
            have = f.read()
        if have != data:
            line, want, got = first_difference(data, have)
            problems.append("%s: stale or edited by hand, first difference at line %d:\n"
                            "    committed: %s\n    built:     %s\n"
                            "  edit its sources instead: %s" % (rel, line, clip(got), clip(want), ", ".join(sources)))
    for rel in sorted(committed_outputs() - set(outputs)):
        problems.append("%s: not made by the level build (put its source in levels/src/, or remove it)" % rel)
    for p in problems:
        print(p)
    if problems:
        print("\n%d level file(s) differ from what their sources make: edit levels/src/ or the recipes in tools/, "
              "then run python3 tools/build_levels.py" % len(problems))
        return 1
    print("levels up to date: %d files" % len(outputs))
    return 0


def write(outputs, root):
    for rel, (data, _) in outputs.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
            print("wrote", rel)
    if root == ROOT:
        for rel in sorted(committed_outputs() - set(outputs)):
            os.remove(os.path.join(ROOT, rel))
            print("removed", rel, "(no source makes it)")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--out", help="write DIR/levels/ and DIR/tests/play/level8_cake/ instead of the repository's")
    p.add_argument("--check", action="store_true", help="fail where a committed output differs from the build")
    args = p.parse_args()
    with tempfile.TemporaryDirectory(prefix="levels-") as stage:
        outputs = build(stage)
        if args.check:
            return check(outputs)
        write(outputs, os.path.abspath(args.out) if args.out else ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
