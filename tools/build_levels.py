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
    python3 tools/build_levels.py --validate BINARY
                                              also checks every output against the game (class and
                                              field names, then each scene loaded by its loader)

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

import compact_json

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(ROOT, "levels", "src")
# Where each staging folder goes in the repository (and under --out).
LEVELS = os.path.join("levels")
CAKE = os.path.join("tests", "play", "level8_cake")

# The recipes in dependency order: (recipe, the other tools/ modules it builds on, what it reads
# from levels/src/). A file in levels/src/ outside parts/ that a recipe reads is not copied through.
STAGES = [
    ("make_candy_prefabs.py", [], []),
    ("make_character.py", ["mesh_shapes.py"], ["parts/character.json"]),
    ("make_site_prefabs.py", ["mesh_merge.py"], []),
    ("make_machine_scenes.py", ["make_character.py", "mesh_shapes.py"], ["parts/character.json"]),
    ("make_machines2_scenes.py", ["make_machine_scenes.py"], []),  # adds to the playground
    ("add_playground_site.py", ["site_parts.py"], []),  # the site round the playground
    ("make_level1_shop.py", ["make_candy_prefabs.py", "story_paths.py"], ["level_01.json", "parts/level_01_paths.json"]),
    ("make_level2.py", ["level_parts.py", "site_parts.py"], ["parts/common.json"]),
    ("make_level3.py", ["level_parts.py", "site_parts.py"], ["parts/common.json"]),
    ("make_level5.py", ["story_paths.py"], ["parts/level_05.json", "parts/level_05_paths.json"]),
    ("make_level8.py", ["story_paths.py"], ["parts/common.json", "parts/level_08.json", "parts/level_08_paths.json"]),
    ("make_finale.py", ["level_parts.py"], ["parts/common.json"]),
    ("batch_scenery.py", ["mesh_merge.py"], []),  # each site's scenery one mesh per material and side
    ("add_tap_answers.py", [], []),  # patches what the stages above wrote and the copied scenes
    ("add_text_keys.py", [], ["strings/en"]),  # ties the texts to the string tables' keys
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


def exactly(a, b):
    """Whether two values read with load_exact are the same, keys in the same order included."""
    if isinstance(a, dict):
        return isinstance(b, dict) and list(a) == list(b) and all(exactly(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return isinstance(b, list) and len(a) == len(b) and all(exactly(x, y) for x, y in zip(a, b))
    return type(a) is type(b) and a == b


def with_note(rel, data, sources):
    """The output in the compact form, headed with the note of where it comes from as its first key
    ("generated"; the game's loaders read past it). Every value, and the text of every number, is
    what its recipe (or the hand-written source) wrote, and so is the order of the keys."""
    try:
        doc = compact_json.load_exact(data.decode("utf-8"))
    except ValueError as e:
        sys.exit("%s (from %s): %s" % (rel, ", ".join(sources), e))
    if not isinstance(doc, dict):
        sys.exit("%s (from %s): expected a JSON object" % (rel, ", ".join(sources)))
    what = "the source" if len(sources) == 1 else "the sources"
    note = "by tools/build_levels.py from %s \u2014 edit %s, then run python3 tools/build_levels.py" % (
        ", ".join(sources), what)
    headed = {"generated": note}
    headed.update((k, v) for k, v in doc.items() if k != "generated")
    text = compact_json.dumps(headed)
    if not exactly(compact_json.load_exact(text), headed):
        sys.exit("%s: the compact writer changed a value (a fault of tools/compact_json.py)" % rel)
    return text.encode("utf-8")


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


def field_of(registry, cls, name):
    """The field `name` of class `cls` (its bases' too), or None."""
    while cls:
        for f in cls["fields"]:
            if f["name"] == name:
                return f
        cls = registry.get(cls["base"])
    return None


def record_of(type_name):
    """The record class a field of this type holds ("record<X>" or "list<record<X>>"), or None."""
    for prefix in ("record<", "list<record<"):
        if type_name.startswith(prefix):
            return type_name[len(prefix):].rstrip(">")
    return None


def check_fields(registry, cls, fields, path, problems):
    if not isinstance(fields, dict):
        return
    for name, value in fields.items():
        f = field_of(registry, cls, name)
        if f is None:
            problems.append("%s.%s: %s has no field \"%s\"" % (path, name, cls["name"], name))
            continue
        record = registry.get(record_of(f["type"]) or "")
        values = value if isinstance(value, list) else [value]
        for i, v in enumerate(values):
            if record and isinstance(v, dict):
                at = "%s.%s[%d]" % (path, name, i) if isinstance(value, list) else "%s.%s" % (path, name)
                check_fields(registry, record, v, at, problems)


def check_class(registry, name, kind, path, problems):
    cls = registry.get(name) if isinstance(name, str) else None
    if cls is None or cls["kind"] != kind:
        problems.append("%s.class: expected a registered %s class, got %s" % (path, kind, json.dumps(name)))
        return None
    return cls


def check_node(registry, node, path, problems):
    if not isinstance(node, dict):
        return
    for i, comp in enumerate(node.get("components") or []):
        at = "%s.components[%d]" % (path, i)
        cls = check_class(registry, comp.get("class"), "component", at, problems) if isinstance(comp, dict) else None
        if cls:
            check_fields(registry, cls, comp.get("fields") or {}, at + ".fields", problems)
    for key in (node.get("set") or {}) if isinstance(node.get("set"), dict) else []:
        left, _, name = key.rpartition(".")
        cls = registry.get(left.rpartition("/")[2])
        if cls is None:
            problems.append("%s.set.%s: expected \"[Child/Path/]Class.field\" of a registered class" % (path, key))
        elif field_of(registry, cls, name) is None:
            problems.append("%s.set.%s: %s has no field \"%s\"" % (path, key, cls["name"], name))
    for i, child in enumerate(node.get("children") or []):
        check_node(registry, child, "%s.children[%d]" % (path, i), problems)


def check_names(registry, doc):
    """Class and field names in a scene or prefab file that the game does not know, as
    "JSON path: what" texts (the game's loader says the same at load)."""
    problems = []
    if not isinstance(doc, dict) or "scenes" in doc:
        return problems
    for i, asset in enumerate(doc.get("assets") or []):
        if isinstance(asset, dict):
            cls = check_class(registry, asset.get("class"), "asset", "assets[%d]" % i, problems)
            if cls:
                check_fields(registry, cls, asset.get("fields") or {}, "assets[%d].fields" % i, problems)
    for section in ("templates", "nodes"):
        for i, node in enumerate(doc.get(section) or []):
            check_node(registry, node, "%s[%d]" % (section, i), problems)
    return problems


def validate(binary, stage, outputs):
    """Checks the outputs against the game itself: the names in each against the class registry
    (BINARY --describe-classes), then every scene loaded by the game's own loader
    (BINARY --check-scenes) from the staged files. Returns the problems, each naming the sources."""
    run = subprocess.run([binary, "--describe-classes"], capture_output=True, text=True)
    if run.returncode != 0:
        return ["%s --describe-classes failed (exit %d): %s" % (binary, run.returncode, run.stderr.strip())]
    registry = {c["name"]: c for c in json.loads(run.stdout)["classes"]}
    problems = []
    for rel, (data, sources) in outputs.items():
        for p in check_names(registry, json.loads(data)):
            problems.append("%s (built into %s): %s" % (", ".join(sources), rel, p))
    if problems:
        return problems
    for folder in (LEVELS, CAKE):
        run = subprocess.run([binary, "--check-scenes", "--levels", os.path.join(stage, folder),
                              "--assets", os.path.join(ROOT, "assets")], capture_output=True, text=True)
        if run.returncode == 0:
            continue
        text = run.stderr.strip() or run.stdout.strip()
        for rel, (_, sources) in outputs.items():
            staged = os.path.join(stage, rel)
            if staged in text:
                text = text.replace(staged, "%s (built into %s)" % (", ".join(sources), rel))
        problems.append(text.replace(stage + os.sep, ""))
    return problems


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--out", help="write DIR/levels/ and DIR/tests/play/level8_cake/ instead of the repository's")
    p.add_argument("--check", action="store_true", help="fail where a committed output differs from the build")
    p.add_argument("--validate", metavar="BINARY",
                   help="check every output against the game BINARY (build/dev/app/candyshop): its class "
                        "and field names, and that each scene loads")
    args = p.parse_args()
    with tempfile.TemporaryDirectory(prefix="levels-") as stage:
        outputs = build(stage)
        if args.validate:
            for rel, (data, _) in outputs.items():
                with open(os.path.join(stage, rel), "wb") as f:
                    f.write(data)
            problems = validate(os.path.abspath(args.validate), stage, outputs)
            for problem in problems:
                print(problem)
            if problems:
                print("\nthe level data does not fit the game: edit the sources named above, then run "
                      "python3 tools/build_levels.py")
                return 1
            print("levels valid: %d files" % len(outputs))
        if args.check:
            return check(outputs)
        write(outputs, os.path.abspath(args.out) if args.out else ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
