#!/usr/bin/env python3
"""Ties every text a scene shows or says to its key in the string tables (levels/src/strings/), so
that the game shows and says it in the player's language: a Text's and a TapName's `key`, an
IdleHelp's and a TimeForABreak's `lineKey`, a Finale's `lineKeys`, and the same beside a prefab instance's `set` of a
text. The scenes keep their English texts as they are; a text is found by its English in the
table of its own level (levels/src/strings/en/level_NN.json) first, then in the common one, then in
any other. A text no table holds (a person's name, a clock's digits) is left as it is.

The last stage of tools/build_levels.py, after the tap answers: it rewrites the scenes and prefabs
the earlier stages wrote in the build's folder.
"""
import json
import os

from level_paths import CAKE_OUT, OUT, SRC

TABLES = os.path.join(SRC, "strings", "en")
# Scenes that share another's table.
TABLE_OF = {"cake_shop.json": "level_08.json"}


def tables():
    found = {}
    for name in sorted(os.listdir(TABLES)):
        if name.endswith(".json"):
            with open(os.path.join(TABLES, name)) as f:
                found[name] = json.load(f)["strings"]
    return found


def keys_for(file, all_tables):
    """English text -> key, the scene's own table before the common one and the rest."""
    own = TABLE_OF.get(file, file)
    order = [own, "common.json"] + [n for n in all_tables if n not in (own, "common.json")]
    by_text = {}
    for name in order:
        for key, text in all_tables.get(name, {}).items():
            by_text.setdefault(text, key)
    return by_text


def with_key(fields, after, key_name, key):
    """The fields with `key_name` set to `key`, placed just after the field `after`."""
    out = {}
    for k, v in fields.items():
        if k == key_name:
            continue
        out[k] = v
        if k == after:
            out[key_name] = key
    return out


def stamp(value, by_text):
    if isinstance(value, list):
        return [stamp(v, by_text) for v in value]
    if not isinstance(value, dict):
        return value
    value = {k: stamp(v, by_text) for k, v in value.items()}
    fields = value.get("fields")
    if isinstance(fields, dict):
        cls = value.get("class")
        if cls in ("Text", "TapName") and fields.get("text") in by_text:
            value["fields"] = with_key(fields, "text", "key", by_text[fields["text"]])
        elif cls in ("IdleHelp", "TimeForABreak") and fields.get("line") in by_text:
            value["fields"] = with_key(fields, "line", "lineKey", by_text[fields["line"]])
        elif cls == "Finale" and isinstance(fields.get("lines"), list) and fields["lines"] and \
                all(line in by_text for line in fields["lines"]):
            value["fields"] = with_key(fields, "lines", "lineKeys", [by_text[line] for line in fields["lines"]])
    overrides = value.get("set")
    if isinstance(overrides, dict):
        for path, text in list(overrides.items()):
            last = path.rsplit("/", 1)[-1]
            if last in ("Text.text", "TapName.text") and text in by_text:
                overrides = with_key(overrides, path, path[: -len("text")] + "key", by_text[text])
        value["set"] = overrides
    return value


def scene_files():
    for folder in (OUT, os.path.join(OUT, "prefabs"), CAKE_OUT):
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith(".json") and name != "scenes.json":
                yield name, os.path.join(folder, name)


def main():
    all_tables = tables()
    for name, path in scene_files():
        with open(path) as f:
            doc = json.load(f)
        stamped = stamp(doc, keys_for(name, all_tables))
        if stamped != doc:
            with open(path, "w") as f:
                f.write(json.dumps(stamped, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
