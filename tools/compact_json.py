"""The level build's JSON writer: short arrays (vectors, colours, short lists) and small objects on
one line, longer ones broken over lines with a two-space indent, long lists of numbers filled
line by line. Keys stay in the order they were written, and numbers are written with exactly the
text they were read with (read them with load_exact), so rewriting a file never changes a value.
"""
import json

WIDTH = 100  # how wide a value may be to stay on one line (from where its line's text starts)
MAX_LINE = 120  # and how wide the line may grow with its indent
INDENT = "  "


class Number(str):
    """A number as its text in the file (so 0.10 and 1e-05 come out as they went in)."""


def _pairs(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        seen = set()
        twice = next(k for k in keys if k in seen or seen.add(k))
        raise ValueError("the key \"%s\" is given twice in one object" % twice)
    return dict(pairs)


def _constant(name):
    raise ValueError("%s is not a JSON number" % name)


def load_exact(text):
    """Parses JSON text keeping each number's own text; refuses repeated keys and NaN/Infinity."""
    return json.loads(text, object_pairs_hook=_pairs, parse_float=Number, parse_int=Number,
                      parse_constant=_constant)


def _scalar(value):
    if isinstance(value, Number):
        return str(value)
    return json.dumps(value, ensure_ascii=False)


def _flat(value):
    """The value on one line."""
    if isinstance(value, dict):
        if not value:
            return "{}"
        return "{" + ", ".join(_scalar(k) + ": " + _flat(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(_flat(v) for v in value) + "]"
    return _scalar(value)


def _plain(v):
    """A number, text, true, false or null, or a list of them (a vector, a colour)."""
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) for x in v)
    return not isinstance(v, dict)


def _fills(value):
    """Whether a broken value reads best filled line by line: a list of numbers or of vectors,
    or an object of such values (a record's fields)."""
    return all(_plain(v) for v in (value.values() if isinstance(value, dict) else value))


def _write(value, indent, lead, out):
    """Appends the value's text to out; `lead` is how many columns the line holds before it."""
    flat = _flat(value)
    if (lead - len(indent) + len(flat) <= WIDTH and lead + len(flat) <= MAX_LINE) or not isinstance(value, (dict, list)) or not value:
        out.append(flat)
        return
    inner = indent + INDENT
    if _fills(value):
        lines, line = [], ""
        pieces = ([_scalar(k) + ": " + _flat(v) for k, v in value.items()] if isinstance(value, dict)
                  else [_flat(v) for v in value])
        for piece in pieces:
            if line and len(inner) + len(line) + 2 + len(piece) > WIDTH:
                lines.append(line + ",")
                line = piece
            else:
                line = line + ", " + piece if line else piece
        lines.append(line)
        opens, closes = ("{", "}") if isinstance(value, dict) else ("[", "]")
        out.append(opens + "\n" + "".join(inner + l + "\n" for l in lines) + indent + closes)
        return
    if _hug(value, indent, lead, out):
        return
    out.append("{\n" if isinstance(value, dict) else "[\n")
    items = list(value.items()) if isinstance(value, dict) else [(None, v) for v in value]
    for i, (k, v) in enumerate(items):
        head = inner + (_scalar(k) + ": " if k is not None else "")
        out.append(head)
        _write(v, inner, len(head), out)
        out.append(",\n" if i + 1 < len(items) else "\n")
    out.append(indent + ("}" if isinstance(value, dict) else "]"))


def _hug(value, indent, lead, out):
    """Writes an object whose last value alone is too long with the rest on its first line, and
    that value opened there too: {"class": "Text", "fields": {...}} over lines ending in "}}"; a
    list of one such value likewise. False (and nothing written) where that does not fit."""
    if isinstance(value, dict):
        items = list(value.items())
        head = [_scalar(k) + ": " + _flat(v) for k, v in items[:-1]]
        key, last = items[-1]
        opening = "{" + "".join(h + ", " for h in head) + _scalar(key) + ": "
        closing = "}"
    else:
        if len(value) != 1:
            return False
        last, opening, closing = value[0], "[", "]"
    if not isinstance(last, (dict, list)) or not last or lead + len(opening) + 1 > WIDTH:
        return False
    if isinstance(value, dict) and any(len(h) > WIDTH // 2 for h in head):
        return False
    out.append(opening)
    _write(last, indent, lead + len(opening), out)
    out.append(closing)
    return True


def dumps(value):
    """The compact text of a value read with load_exact (or any JSON value), ending in a newline."""
    out = []
    _write(value, "", 0, out)
    return "".join(out) + "\n"
