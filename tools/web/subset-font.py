#!/usr/bin/python3
"""Writes the browser build's font: the system font cut down to the characters the game can show.

Usage: subset-font.py SOURCE.ttf OUTPUT.ttf FOLDER...

The characters are printable ASCII and Latin-1 (numbers, names and messages the code formats) and
every character of every string in the JSON files and C++ sources under the folders (the texts of
the screens, prefabs and levels, and the code's own messages). Hinting is left out (the game
rasterises glyphs itself); kerning stays.
"""
import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def characters(folders):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix == ".json":
                try:
                    data = json.loads(path.read_text(encoding="utf-8"))
                except (ValueError, UnicodeDecodeError) as error:
                    print(f"subset-font: {path}: {error}", file=sys.stderr)
                    continue
                for s in strings(data):
                    chars.update(s)
            elif path.suffix in (".cpp", ".h"):
                for s in literal.findall(path.read_text(encoding="utf-8", errors="replace")):
                    chars.update(c for c in s if ord(c) >= 0x80)
    return {c for c in chars if c.isprintable() or c == " "}


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, output, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = characters(folders)
    font = TTFont(source)
    options = subset.Options()
    options.hinting = False
    options.legacy_kern = True
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    font.save(output)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap)
    print(f"subset-font: {len(chars) - len(missing)} characters, {pathlib.Path(output).stat().st_size} bytes"
          + (f" ({len(missing)} not in the font)" if missing else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
