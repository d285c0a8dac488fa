#!/usr/bin/python3
"""Finishes the browser build in its output folder, after gravik.js, .wasm and .data are written:
the page, a manifest with icons for a phone's home screen, and the service worker.

Usage: finish-web.py WEB_SOURCE_FOLDER OUTPUT_FOLDER CONTENT_FOLDER

Every file the game starts with is named with the first 16 hexadecimal digits of its SHA-256: the
page asks for gravik.js, .wasm and .data with ?v=<hash>, and the service worker (sw.js) caches
exactly those versions, checked against the hashes, under a cache named after the whole build.
The icons are drawn here from the game's own colours (the track, the ground, the crowd's runner).
"""
import base64
import hashlib
import json
import math
import pathlib
import struct
import sys
import zlib

# Files the page needs to start, in the order the service worker fetches them.
GAME_FILES = ["gravik.js", "gravik.wasm", "gravik.data"]
ICON_SIZES = [192, 512]
BACKGROUND = "#101820"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def material_colour(content, name):
    try:
        colour = json.loads((content / "materials" / f"{name}.json").read_text())["color"]
        return tuple(max(0, min(255, round(c * 255))) for c in colour[:3])
    except (OSError, ValueError, KeyError, TypeError) as error:
        print(f"finish-web: materials/{name}.json: {error}; using grey", file=sys.stderr)
        return (128, 128, 128)


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def png(width, height, rows):
    """An 8-bit RGB PNG from rows of bytes."""
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(size, ground, track, runner, shade):
    """The track running up into the distance over the ground, a runner of the crowd on it. Full
    bleed (a phone may cut it to a circle): the runner stays inside the middle 60%."""
    samples = 2  # per side, per pixel
    def colour_at(x, y):  # x, y in 0..1 from the top-left
        # The track narrows towards the horizon (the top).
        half = 0.12 + 0.30 * y
        if abs(x - 0.5) <= half:
            base = track
        else:
            base = ground
        # The runner: a head and a body, centred.
        def capsule(px, py, ax, ay, bx, by, r):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= r
        if math.hypot(x - 0.5, y - 0.33) <= 0.085:
            return runner
        if capsule(x, y, 0.5, 0.47, 0.5, 0.58, 0.095):
            return runner
        if capsule(x, y, 0.455, 0.62, 0.43, 0.76, 0.04) or capsule(x, y, 0.545, 0.62, 0.57, 0.76, 0.04):
            return shade
        if capsule(x, y, 0.40, 0.46, 0.35, 0.58, 0.035) or capsule(x, y, 0.60, 0.46, 0.65, 0.58, 0.035):
            return shade
        return base
    rows = []
    n = size * samples
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px * samples + sx + 0.5) / n, (py * samples + sy + 0.5) / n)
                    acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]
            row.extend(v // (samples * samples) for v in acc)
        rows.append(row)
    return png(size, size, rows)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, out, content = (pathlib.Path(p) for p in sys.argv[1:])
    hashes = {}
    for name in GAME_FILES:
        path = out / name
        if not path.is_file():
            print(f"finish-web: no {path}", file=sys.stderr)
            return 1
        hashes[name] = digest(path.read_bytes())
    sizes = {name: (out / name).stat().st_size for name in GAME_FILES}

    ground = material_colour(content, "ShowcaseGround")
    track = material_colour(content, "ShowcaseTrack")
    runner = material_colour(content, "CrowdMember")
    shade = tuple(v * 6 // 10 for v in runner)
    icons = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        data = icon(size, ground, track, runner, shade)
        target = out / name
        if not target.exists() or target.read_bytes() != data:
            target.write_bytes(data)
        hashes[name] = digest(data)
        icons.append({"src": f"{name}?v={hashes[name]}", "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": "any maskable"})

    manifest = {
        "name": "Gravik",
        "short_name": "Gravik",
        "description": "Steer a crowd of runners along a track with one finger.",
        "start_url": "./index.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": BACKGROUND,
        "theme_color": BACKGROUND,
        "icons": icons,
    }
    manifest_text = json.dumps(manifest, indent=2) + "\n"
    (out / "manifest.webmanifest").write_text(manifest_text)
    hashes["manifest.webmanifest"] = digest(manifest_text.encode())

    # The page learns the build's hashes and sizes (for its loading bar) and the track's and the
    # crowd's colours (for the bar itself).
    build = digest("".join(f"{k}={v};" for k, v in sorted(hashes.items())).encode())
    page = (source / "index.html").read_text()
    integrity = {n: "sha256-" + base64.b64encode(hashlib.sha256((out / n).read_bytes()).digest()).decode()
                 for n in GAME_FILES}
    settings = {"build": build,
                "files": {n: {"hash": hashes[n], "size": sizes[n], "integrity": integrity[n]} for n in GAME_FILES},
                "colours": {"track": hex_colour(track), "runner": hex_colour(runner),
                            "background": BACKGROUND}}
    if "/*GRAVIK_BUILD*/null" not in page:
        print("finish-web: web/index.html has no /*GRAVIK_BUILD*/null to fill in", file=sys.stderr)
        return 1
    page = page.replace("/*GRAVIK_BUILD*/null", json.dumps(settings, separators=(",", ":")))
    page = page.replace("GRAVIK_MANIFEST", f"manifest.webmanifest?v={hashes['manifest.webmanifest']}")
    page = page.replace("GRAVIK_ICON", icons[0]["src"])
    (out / "index.html").write_text(page)
    hashes["index.html"] = digest(page.encode())

    version = digest("".join(f"{k}={v};" for k, v in sorted(hashes.items())).encode())
    worker = (source / "sw.js").read_text()
    files = {"index.html": hashes["index.html"], "manifest.webmanifest": hashes["manifest.webmanifest"]}
    files.update({n: hashes[n] for n in GAME_FILES})
    files.update({f"icon-{s}.png": hashes[f"icon-{s}.png"] for s in ICON_SIZES})
    if "/*GRAVIK_FILES*/null" not in worker:
        print("finish-web: web/sw.js has no /*GRAVIK_FILES*/null to fill in", file=sys.stderr)
        return 1
    worker = worker.replace("/*GRAVIK_VERSION*/null", json.dumps(version))
    worker = worker.replace("/*GRAVIK_FILES*/null", json.dumps(files, indent=2))
    (out / "sw.js").write_text(worker)
    print(f"finish-web: build {version}: " + ", ".join(f"{n} {sizes[n]} bytes" for n in GAME_FILES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
