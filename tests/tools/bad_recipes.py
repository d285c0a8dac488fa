#!/usr/bin/env python3
"""Every bad level recipe gets one line on stderr naming the recipe and the field, exit code 2 and
no file written, in bounded time; a batch with one bad recipe writes none of the good ones either.

Usage: bad_recipes.py <make-level.py>"""
import os
import subprocess
import sys
import tempfile

GOOD = '''name = "Good"
width = 10
[track]
shape = "wave"
length = 200
[[sections]]
at = 60
kind = "group"
'''

# (case, recipe text, field the line names)
CASES = [
    ("two equal points", 'name = "Bad"\n[track]\nshape = "points"\npoints = [[0, 0, 0], [0, 0, 0]]\n', "track.points"),
    ("one point", 'name = "Bad"\n[track]\nshape = "points"\npoints = [[0, 0, 0]]\n', "track.points"),
    ("point not three numbers", 'name = "Bad"\n[track]\nshape = "points"\npoints = [[0, 0], [0, 0, 50]]\n', "track.points"),
    ("point at inf", 'name = "Bad"\n[track]\nshape = "points"\npoints = [[0, 0, 0], [inf, 0, 50]]\n', "track.points"),
    ("width 0", 'name = "Bad"\nwidth = 0\n', "width"),
    ("width nan", 'name = "Bad"\nwidth = nan\n', "width"),
    ("width text", 'name = "Bad"\nwidth = "wide"\n', "width"),
    ("length 1e300", 'name = "Bad"\n[track]\nlength = 1e300\n', "track.length"),
    ("length inf", 'name = "Bad"\n[track]\nlength = inf\n', "track.length"),
    ("length negative", 'name = "Bad"\n[track]\nlength = -5\n', "track.length"),
    ("amplitude nan", 'name = "Bad"\n[track]\namplitude = nan\n', "track.amplitude"),
    ("bends text", 'name = "Bad"\n[track]\nbends = "two"\n', "track.bends"),
    ("unknown shape", 'name = "Bad"\n[track]\nshape = "spiral"\n', "track.shape"),
    ("track not a table", 'name = "Bad"\ntrack = 3\n', "track"),
    ("no name", 'width = 10\n', "name"),
    ("name with a path", 'name = "../../Bad"\n', "name"),
    ("speed 0", 'name = "Bad"\nspeed = 0\n', "speed"),
    ("speed 1e30", 'name = "Bad"\nspeed = 1e30\n', "speed"),
    ("section without kind", 'name = "Bad"\n[[sections]]\nat = 40\n', "sections[0].kind"),
    ("unknown kind", 'name = "Bad"\n[[sections]]\nat = 40\nkind = "dragon"\n', "sections[0].kind"),
    ("at nan", 'name = "Bad"\n[[sections]]\nat = nan\nkind = "opponent"\n', "sections[0].at"),
    ("place text", 'name = "Bad"\n[[sections]]\nat = 40\nkind = "opponent"\nplace = "left"\n', "sections[0].place"),
    ("place empty list", 'name = "Bad"\n[[sections]]\nat = 40\nkind = "opponent"\nplace = []\n', "sections[0].place"),
    ("group of a million", 'name = "Bad"\n[[sections]]\nat = 40\nkind = "group"\ncount = 1000000\n', "sections[0].count"),
    ("repeat a billion", 'name = "Bad"\n[[sections]]\nat = 40\nkind = "opponent"\nrepeat = 1000000000\n', "sections[0].repeat"),
    ("size of two", 'name = "Bad"\n[[sections]]\nat = 40\nkind = "obstacle"\nplace = 0.1\nsize = [1, 2]\n', "sections[0].size"),
    ("opponent on the start line", 'name = "Bad"\n[[sections]]\nat = 3\nkind = "opponent"\n', "sections[0].at"),
    ("sections not a list", 'name = "Bad"\nsections = 5\n', "sections"),
]


def run(tool, recipes, out):
    return subprocess.run([sys.executable, tool, "--out", out] + recipes, capture_output=True, text=True,
                          timeout=30)


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        good = os.path.join(scratch, "Good.toml")
        with open(good, "w") as f:
            f.write(GOOD)
        for case, text, field in CASES:
            recipe = os.path.join(scratch, "Bad.toml")
            with open(recipe, "w") as f:
                f.write(text)
            out = os.path.join(scratch, "out-" + case.replace(" ", "-"))
            os.makedirs(out)
            try:
                result = run(tool, [good, recipe], out)
            except subprocess.TimeoutExpired:
                failures.append("%s: did not finish in 30 s" % case)
                continue
            lines = result.stderr.strip().splitlines()
            written = [os.path.join(d, f) for d, _, fs in os.walk(out) for f in fs]
            if result.returncode != 2:
                failures.append("%s: exit code %d, expected 2" % (case, result.returncode))
            if len(lines) != 1 or recipe not in lines[0] or field + ":" not in lines[0]:
                failures.append("%s: expected one line naming %s and %s, got %r" % (case, recipe, field, lines))
            if written:
                failures.append("%s: wrote %s" % (case, ", ".join(written)))
        out = os.path.join(scratch, "out-good")
        result = run(tool, [good], out)
        if result.returncode != 0 or not os.path.exists(os.path.join(out, "levels", "Good.scene.json")):
            failures.append("a good recipe: exit code %d, %s" % (result.returncode, result.stderr.strip()))
    for failure in failures:
        print(failure, file=sys.stderr)
    print("%d bad recipes, %d failures" % (len(CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
