"""Where a level recipe reads and writes. Recipes are stages of tools/build_levels.py, which runs
them in order into a staging folder and passes it as --out; each reads only levels/src/ (or what
earlier stages wrote into that same folder), never the committed levels/."""
import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(ROOT, "levels", "src")


def _parse():
    p = argparse.ArgumentParser(add_help=False)
    p.add_argument("--out")
    p.add_argument("--cake-out")
    args, _ = p.parse_known_args()
    if not args.out:
        sys.exit("%s is a stage of the level build: run python3 tools/build_levels.py"
                 % os.path.basename(sys.argv[0]))
    return args


_ARGS = _parse()
# The folder standing for levels/ in this build (scenes at the top, prefabs/ beneath).
OUT = os.path.abspath(_ARGS.out)
PREFABS = os.path.join(OUT, "prefabs")
# Level 8's cake shop for the tests (tests/play/level8_cake/ in the repository).
CAKE_OUT = os.path.abspath(_ARGS.cake_out) if _ARGS.cake_out else os.path.join(OUT, "level8_cake")


def src(name):
    """Reads a source file of levels/src/ (name relative to it)."""
    with open(os.path.join(SRC, name)) as f:
        return json.load(f)


def out(name):
    """The path of an output (name relative to the build's levels folder)."""
    return os.path.join(OUT, name)
