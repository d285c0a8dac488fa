#!/usr/bin/env python3
"""Turns short input recipes (TOML, content/scripts/recipes/<Name>.toml) into the input scripts that
`gravik --input-script` plays (content/scripts/<Name>.json): one finger, its taps, and where it is
held and dragged over time.

    screen = [1080, 1920]       # pixels of the screen the recipe is thought on
    y = 600                     # height of the finger on that screen
    step = 0.05                 # seconds between two Moved events while the finger is held
    taps = [2.0]                # quick taps (down, then up one step later), seconds of game time
    [[holds]]                   # a finger held from the first point's time to the last one's
    path = [[2.6, 0.5], [5.0, 0.5], [6.0, 0.3]]   # [seconds, finger x as a fraction of the width]

Between two points the finger moves in a straight line. Places are written as fractions of the
screen ("rx", "ry"), so a script plays alike at any `--screen` size. Output is deterministic, and
`--check` fails when a committed script differs from its recipe.

Usage: tools/make-script.py [--check] [recipe.toml ...]   (default: every recipe)
"""
import argparse
import json
import os
import sys
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECIPES = os.path.join(ROOT, "content", "scripts", "recipes")


def events(recipe):
    height = float(recipe.get("screen", [1080, 1920])[1])
    ry = round(float(recipe.get("y", 600)) / height, 6)
    step = float(recipe.get("step", 0.05))
    out = []

    def event(t, phase, fx):
        out.append({"time": round(t, 3), "finger": 0, "phase": phase, "rx": round(fx, 6), "ry": ry})

    timed = []
    for t in recipe.get("taps", []):
        timed.append((float(t), [("Began", float(t), 0.5), ("Ended", float(t) + step, 0.5)]))
    for hold in recipe.get("holds", []):
        path = [(float(t), float(x)) for t, x in hold["path"]]
        if len(path) < 2:
            raise ValueError("a hold needs at least two points")
        seq = [("Began", path[0][0], path[0][1])]
        t = path[0][0] + step
        i = 0
        while t < path[-1][0] - 1e-9:
            while path[i + 1][0] < t:
                i += 1
            (t0, x0), (t1, x1) = path[i], path[i + 1]
            f = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
            seq.append(("Moved", t, x0 + (x1 - x0) * f))
            t += step
        seq.append(("Ended", path[-1][0], path[-1][1]))
        timed.append((path[0][0], seq))
    timed.sort(key=lambda item: item[0])
    last = -1.0
    for _, seq in timed:
        if seq[0][1] <= last:
            raise ValueError("taps and holds overlap at %.3f s" % seq[0][1])
        for phase, t, fx in seq:
            event(t, phase, fx)
        last = seq[-1][1]
    return out


def dump(items):
    return "[\n" + ",\n".join("  " + json.dumps(e) for e in items) + "\n]\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when a script differs from its recipe")
    parser.add_argument("recipes", nargs="*")
    args = parser.parse_args()
    recipes = args.recipes or sorted(
        os.path.join(RECIPES, f) for f in os.listdir(RECIPES) if f.endswith(".toml"))
    stale = []
    for path in recipes:
        name = os.path.splitext(os.path.basename(path))[0]
        out = os.path.join(ROOT, "content", "scripts", name + ".json")
        try:
            with open(path, "rb") as f:
                text = dump(events(tomllib.load(f)))
        except (OSError, ValueError, KeyError, tomllib.TOMLDecodeError) as e:
            print("make-script: %s: %s" % (path, e), file=sys.stderr)
            return 2
        if args.check:
            try:
                with open(out, encoding="utf-8") as f:
                    if f.read() == text:
                        continue
            except OSError:
                pass
            stale.append(os.path.relpath(out, ROOT))
        else:
            with open(out, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("make-script: out of date with its recipe (run tools/make-script.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
