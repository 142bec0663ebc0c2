"""Stable, readable JSON output for the content files.

Arrays of plain values and small flat objects stay on one line so the files read like tables;
numbers are rounded so a re-run writes the same bytes.
"""
import json
import os

INDENT = "  "
INLINE_WIDTH = 110


def _num(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    r = round(float(v), 4)
    if r == int(r) and abs(r) < 1e15:
        return str(int(r))
    return repr(r)


def _is_scalar(v):
    return v is None or isinstance(v, (bool, int, float, str))


def _inline(v):
    if v is None:
        return "null"
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if isinstance(v, (bool, int, float)):
        return _num(v)
    if isinstance(v, list):
        return "[" + ", ".join(_inline(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + _inline(x) for k, x in v.items()) + "}"
    raise TypeError(type(v))


def _flat(v):
    """True for values that may be written on one line."""
    if _is_scalar(v):
        return True
    if isinstance(v, list):
        return all(_is_scalar(x) or (isinstance(x, list) and all(_is_scalar(y) for y in x)) for x in v)
    if isinstance(v, dict):
        return all(_is_scalar(x) or (isinstance(x, list) and all(_is_scalar(y) for y in x)) for x in v.values())
    return False


def _dump(v, depth):
    pad = INDENT * depth
    if _flat(v):
        text = _inline(v)
        if len(text) + len(pad) <= INLINE_WIDTH or _is_scalar(v):
            return text
    if isinstance(v, list):
        if not v:
            return "[]"
        inner = [INDENT * (depth + 1) + _dump(x, depth + 1) for x in v]
        return "[\n" + ",\n".join(inner) + "\n" + pad + "]"
    if isinstance(v, dict):
        if not v:
            return "{}"
        inner = [INDENT * (depth + 1) + json.dumps(k) + ": " + _dump(x, depth + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(inner) + "\n" + pad + "}"
    return _inline(v)


def dumps(v):
    return _dump(v, 0) + "\n"


def write(path, value, written):
    text = dumps(value)
    json.loads(text)  # never ship a file we cannot read back
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    written.append(path)
