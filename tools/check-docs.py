#!/usr/bin/env python3
"""Checks a page of the documentation (README.md or docs/*.md) against the repository: every
picture it shows and every page it links to exists, and every command block marked `sh headless`
runs as written and exits 0.

A block runs with bash (-e, -o pipefail) in a scratch folder that sees the repository's content/
and tools/, holds the application at build/default/src/app/gravik (the one given with --app) and
an empty docs/ for the pictures it draws, with no display and a data folder of its own for
commands that name none.

Blocks marked `sh picture` draw a committed picture again: hundreds of frames on the software
rasteriser, minutes in all. They run the same way with --pictures; without it only the flags
they pass (each must be one `gravik --help` lists) and the content files they name are checked.
Blocks marked plain `sh` (a window, a make target) are only read.

Usage: tools/check-docs.py --app BUILD/src/app/gravik [--pictures] [--links-only] PAGE.md..."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BLOCK = re.compile(r"^```sh (headless|picture)[ \t]*\n(.*?)^```[ \t]*$", re.S | re.M)
PICTURE = re.compile(r'<img\s[^>]*src="([^"]+)"|!\[[^\]]*\]\(([^)\s]+)\)')
LINK = re.compile(r"\]\(([^)\s#]+\.md)(?:#[^)]*)?\)")
SECONDS = 600


def missing_files(page, text):
    problems = []
    base = os.path.dirname(page)
    for match in PICTURE.finditer(text):
        target = match.group(1) or match.group(2)
        if re.match(r"[a-z]+://", target):
            continue
        if not os.path.isfile(os.path.join(base, target)):
            problems.append("%s: picture %s does not exist" % (page, target))
    for match in LINK.finditer(text):
        target = match.group(1)
        if re.match(r"[a-z]+://", target):
            continue
        if not os.path.isfile(os.path.join(base, target)):
            problems.append("%s: link to %s goes nowhere" % (page, target))
    return problems


def scratch_folder(app):
    scratch = tempfile.mkdtemp(prefix="gravik-docs-")
    for shared in ("content", "tools"):
        os.symlink(os.path.join(ROOT, shared), os.path.join(scratch, shared))
    os.makedirs(os.path.join(scratch, "docs"))
    bin_dir = os.path.join(scratch, "build", "default", "src", "app")
    os.makedirs(bin_dir)
    os.symlink(os.path.abspath(app), os.path.join(bin_dir, "gravik"))
    return scratch


def run_block(page, number, block, app):
    scratch = scratch_folder(app)
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    env["GRAVIK_DATA_DIR"] = os.path.join(scratch, "data")
    try:
        done = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", block], cwd=scratch, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=SECONDS)
        output, code = done.stdout.decode(errors="replace"), done.returncode
    except subprocess.TimeoutExpired:
        output, code = "", "no end after %d s" % SECONDS
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if code == 0:
        print("ok: %s, block %d" % (page, number))
        return []
    tail = "\n".join(output.splitlines()[-15:])
    return ["%s, block %d exited %s:\n%s\n--- its last lines:\n%s" % (page, number, code, block.rstrip(), tail)]


def check_picture_block(page, number, block, flags):
    problems = []
    for token in re.findall(r"(?<![\w/.-])(--[a-z][a-z-]*|content/[\w./-]+)", block):
        if token.startswith("--") and token not in flags:
            problems.append("%s, picture block %d: %s is not a flag of the application" % (page, number, token))
        if token.startswith("content/") and not os.path.exists(os.path.join(ROOT, token)):
            problems.append("%s, picture block %d: %s does not exist" % (page, number, token))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--app", help="the application the commands run")
    parser.add_argument("--links-only", action="store_true", help="check pictures and links, run nothing")
    parser.add_argument("--pictures", action="store_true", help="also draw the pictures again")
    parser.add_argument("pages", nargs="+")
    args = parser.parse_args()
    if not args.links_only and not (args.app and os.access(args.app, os.X_OK)):
        print("check-docs: --app must name the built application", file=sys.stderr)
        return 2
    flags = set()
    if not args.links_only:
        usage = subprocess.run([args.app, "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
        flags = set(re.findall(r"--[a-z][a-z-]*", usage.decode(errors="replace")))
    problems = []
    for page in args.pages:
        try:
            with open(page, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            problems.append("%s: cannot be read (%s)" % (page, e.strerror))
            continue
        problems += missing_files(page, text)
        if not args.links_only:
            for number, match in enumerate(BLOCK.finditer(text), 1):
                kind, block = match.group(1), match.group(2)
                if kind == "headless" or args.pictures:
                    problems += run_block(page, number, block, args.app)
                else:
                    problems += check_picture_block(page, number, block, flags)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
