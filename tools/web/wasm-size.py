#!/usr/bin/env python3
"""What gravik.wasm holds: links the browser build once more, as `make web` does but with the
functions' names kept (--profiling-funcs), into a scratch folder, and prints the size of each
section, the code by library and the largest functions. The sizes are those of `make web`'s
wasm before its last binaryen round (about 10 KB more code).

Usage: tools/web/wasm-size.py [build/web-cmake] [--top N] [--group NAME]
  --top N       the N largest functions (default 25)
  --group NAME  only the functions of that library (for example "SDL" or "JSON")"""

import argparse
import collections
import os
import re
import shlex
import subprocess
import sys
import tempfile

# The first pattern a function's demangled name matches names its library.
GROUPS = [
    ("C++ exceptions and demangler", r"itanium_demangle|__cxa_|__cxxabiv1|_Unwind|demangle|__gxx_personality"),
    ("C++ streams and locales", r"std::__2::(basic_[io]?stream|basic_ios|basic_streambuf|basic_filebuf|"
     r"basic_stringbuf|basic_[io]?stringstream|locale|ctype|codecvt|num_get|num_put|money_|time_get|"
     r"time_put|moneypunct|numpunct|messages|collate|__num_get|__num_put|ios_base|__money|__time|"
     r"__stdinbuf|__stdoutbuf|istreambuf|ostreambuf)"),
    ("command line (CLI11)", r"\bCLI::"),
    ("JSON", r"nlohmann::"),
    ("fmt", r"\bfmt::"),
    ("Bullet", r"^bt|\bbt[A-Z]|gjkepa2_impl"),
    ("SDL2 and SDL2_mixer", r"^(SDL|Blit|Mix_|_Mix|Emscripten_|MIX_|music_|WAV|OGG|vorbis|stb_vorbis|ParseID3)"),
    ("stb", r"^stb"),
    ("engine (src/platform)", r"\bPlatform::"),
    ("game", r"\b(Gravik|Brelk|BrelkTools|Nimb\w*|Menus|Utils|TapTimingGames)::"),
    ("C library", r"^_*[a-z0-9_]+$"),
    ("C++ library", r"std::"),
]
SECTIONS = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
            7: "export", 8: "start", 9: "element", 10: "code", 11: "data", 12: "data count"}


def leb(data, p):
    value, shift = 0, 0
    while True:
        b = data[p]
        p += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return value, p


def read_wasm(path):
    """[(section name, size)], [(function name, body size)]."""
    data = open(path, "rb").read()
    pos, sections, bodies, names, imported = 8, [], [], {}, 0
    while pos < len(data):
        sid = data[pos]
        size, start = leb(data, pos + 1)
        end = start + size
        name = SECTIONS.get(sid, str(sid))
        if sid == 0:
            n, p = leb(data, start)
            custom = data[p:p + n].decode()
            name = "custom " + custom
            p += n
            while custom == "name" and p < end:
                kind = data[p]
                length, p = leb(data, p + 1)
                if kind == 1:
                    count, q = leb(data, p)
                    for _ in range(count):
                        index, q = leb(data, q)
                        n, q = leb(data, q)
                        names[index] = data[q:q + n].decode("utf8", "replace")
                        q += n
                p += length
        elif sid == 2:
            count, p = leb(data, start)
            for _ in range(count):
                for _ in range(2):
                    n, p = leb(data, p)
                    p += n
                kind = data[p]
                p += 1
                if kind == 0:
                    imported += 1
                    _, p = leb(data, p)
                elif kind == 1:
                    p += 1
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif kind == 2:
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                else:
                    p += 2
        elif sid == 10:
            count, p = leb(data, start)
            for i in range(count):
                length, q = leb(data, p)
                bodies.append((imported + i, q + length - p))
                p = q + length
        sections.append((name, size))
        pos = end
    mangled = [names.get(i, "function %d" % i) for i, _ in bodies]
    demangled = subprocess.run(["llvm-cxxfilt"], input="\n".join(mangled), capture_output=True,
                               text=True).stdout.split("\n")
    if len(demangled) < len(mangled):
        demangled = mangled
    return sections, [(demangled[k], size) for k, (_, size) in enumerate(bodies)]


def group_of(name):
    name = name.replace("byn$mgfn-shared$", "")
    for group, pattern in GROUPS:
        if re.search(pattern, name):
            return group
    return "other"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build/web-cmake")
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--group")
    args = parser.parse_args()
    app = os.path.join(args.build, "src", "app")
    link = os.path.join(app, "CMakeFiles", "gravik.dir", "link.txt")
    if not os.path.isfile(link):
        sys.exit("wasm-size: no %s (make web configures and builds it)" % link)
    command = shlex.split(open(link).read())
    out = command.index("-o")
    with tempfile.TemporaryDirectory() as scratch:
        command[out + 1] = os.path.join(scratch, "gravik.js")
        command.insert(out, "--profiling-funcs")
        env = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
        print("wasm-size: linking with the names kept...", file=sys.stderr)
        subprocess.run(command, cwd=app, env=env, check=True)
        sections, functions = read_wasm(os.path.join(scratch, "gravik.wasm"))
    print("sections:")
    for name, size in sections:
        if name != "custom name":
            print("  %10d  %s" % (size, name))
    totals, counts = collections.Counter(), collections.Counter()
    for name, size in functions:
        totals[group_of(name)] += size
        counts[group_of(name)] += 1
    print("code by library (bytes, functions):")
    for group, size in totals.most_common():
        print("  %10d  %5d  %s" % (size, counts[group], group))
    chosen = [f for f in functions if not args.group or args.group.lower() in group_of(f[0]).lower()]
    print("largest functions%s:" % (" of " + args.group if args.group else ""))
    for name, size in sorted(chosen, key=lambda f: -f[1])[:args.top]:
        print("  %10d  %s" % (size, name if len(name) <= 160 else name[:157] + "..."))


if __name__ == "__main__":
    main()
