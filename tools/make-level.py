#!/usr/bin/env python3
"""Turns short level recipes (TOML, content/levels/recipes/<Name>.toml) into the game's level files:
the level scene content/levels/<Name>.scene.json and its data asset content/resources/levels/<Name>.json.

A recipe names the track's shape, length, width and slope, and lists sections along the track, each
at a distance from the start and a lateral place across the track (0 = left edge, 0.5 = centre line,
1 = right edge):

    name = "Level01"
    width = 10                        # usable track width, world units
    [track]
    shape = "wave"                    # straight | wave | s-curve | zigzag | points
    length = 240                      # world units along z (the crowd runs 10 units a second)
    amplitude = 4                     # sideways swing of the bends
    bends = 2                         # half waves over the length
    slope = 0                         # height gained over the whole length
    hills = 0                         # humps over the length (after the lead), each `height` high
    height = 2
    lead = 20                         # straight run at the start before the bends
    [[sections]]
    at = 40                           # distance along the track
    kind = "opponent"                 # opponent | group | giant | ally | obstacle | goal
    place = 0.5

Kinds and their keys (all optional but `at`):
    opponent  place, wake (distance at which it starts walking, default 50), state (Idle|Moving|Attacking)
    group     place, count (10), radius (1: spacing of the copies), wake
    giant     place, contents (opponents released when it is shot, 4), wake
    ally      place, count (1), guards (opponents in its lane just ahead of it, 1), guardWake
    obstacle  place, size ([w, h, d], default [3, 1.2, 1]), turn (degrees about up)
    gate      place (centre of the gap), gap (3.5 units), depth (1): two blocks from the edges
    row       count (5) opponents in a line across the track from `from` to `to` (0.15 to 0.85), wake, state
    goal      (at defaults to the track's end minus 4)

Any section may repeat: `repeat = 3` and `every = 30` place copies 30 units apart; `place` may then
be a list, taken in turn ([0.2, 0.8] alternates the sides).

Blocks never stop a crowd running down the centre line for good (a block that both of the head's
feelers see there holds it forever, and the level would never end): the generator refuses them, and
a gate whose gap is narrower than the head. It also refuses a block that traps the crowd's head: the
game's own level check (`gravik --validate`, run on a copy of the content with the new level files)
plays the head alone against every block, held still across the track and then steered away, and
names a block from which a drag towards a free side does not free the head within a second. That
check needs the built game: $GRAVIK, else the newest build/*/src/app/gravik; --no-trap-check skips it.

The output is deterministic: the same recipe gives the same files byte for byte, so `--check`
regenerates every recipe in memory and fails when a committed level file differs.

A recipe that cannot make a sound level (a missing or mistyped field, a number that is not finite or
is outside its range, fewer than two distinct track points, opponents within reach of the start) is
refused with one line naming the recipe and the field, and nothing is written for any recipe.

Usage: tools/make-level.py [--check] [--no-trap-check] [--out DIR] [recipe.toml ...]   (default: every
recipe; DIR instead of content/ for the written files)
"""
import argparse
import glob
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECIPES = os.path.join(ROOT, "content", "levels", "recipes")

CROWD_MEMBER = "prefabs/CrowdMember.prefab.json"
OPPONENT = "prefabs/Opponent.prefab.json"
GIANT = "prefabs/OpponentGiant.prefab.json"
GOAL = "prefabs/Goal.prefab.json"
# Opponent prefabs keep their root (and the renderer whose visibility wakes them) this far under the
# track, with the figure lifted back onto it.
OPPONENT_SINK = 1.2


# ---- The track: centripetal Catmull-Rom through the control points, as the engine's spline draws it.

def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def mul(a, s):
    return [a[0] * s, a[1] * s, a[2] * s]


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


class Track:
    SAMPLES = 64

    def __init__(self, points):
        self.points = points
        self.segments = []
        n = len(points)
        for i in range(n - 1):
            p1, p2 = points[i], points[i + 1]
            p0 = points[i - 1] if i > 0 else sub(mul(p1, 2), p2)
            p3 = points[i + 2] if i + 2 < n else sub(mul(p2, 2), p1)
            dt1 = math.sqrt(length(sub(p2, p1)))
            dt0 = math.sqrt(length(sub(p1, p0))) or dt1
            dt2 = math.sqrt(length(sub(p3, p2))) or dt1
            m1 = mul(add(sub(mul(sub(p1, p0), 1 / dt0), mul(sub(p2, p0), 1 / (dt0 + dt1))),
                         mul(sub(p2, p1), 1 / dt1)), dt1)
            m2 = mul(add(sub(mul(sub(p2, p1), 1 / dt1), mul(sub(p3, p1), 1 / (dt1 + dt2))),
                         mul(sub(p3, p2), 1 / dt2)), dt1)
            a = add(add(sub(mul(p1, 2), mul(p2, 2)), m1), m2)
            b = sub(sub(add(mul(p1, -3), mul(p2, 3)), mul(m1, 2)), m2)
            self.segments.append((a, b, m1, p1))
        # Arc length table: (distance, segment, u).
        self.table = [(0.0, 0, 0.0)]
        total = 0.0
        for s in range(len(self.segments)):
            prev = self.at(s, 0.0)
            for k in range(1, self.SAMPLES + 1):
                u = k / self.SAMPLES
                p = self.at(s, u)
                total += length(sub(p, prev))
                prev = p
                self.table.append((total, s, u))
        self.length = total

    def at(self, s, u):
        a, b, c, d = self.segments[s]
        return [((a[i] * u + b[i]) * u + c[i]) * u + d[i] for i in range(3)]

    def tangent_at(self, s, u):
        a, b, c, _ = self.segments[s]
        t = [(3 * a[i] * u + 2 * b[i]) * u + c[i] for i in range(3)]
        n = length(t)
        return [0.0, 0.0, 1.0] if n == 0 else mul(t, 1 / n)

    def sample(self, distance):
        """Position and unit tangent at `distance` (clamped to the track)."""
        distance = max(0.0, min(self.length, distance))
        lo, hi = 0, len(self.table) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.table[mid][0] < distance:
                lo = mid
            else:
                hi = mid
        d0, s0, u0 = self.table[lo]
        d1, s1, u1 = self.table[hi]
        if s1 != s0:
            u0 = 0.0
        f = 0.0 if d1 == d0 else (distance - d0) / (d1 - d0)
        u = u0 + (u1 - u0) * f
        return self.at(s1, u), self.tangent_at(s1, u)

    def place(self, distance, lateral, width, height=0.0):
        """World position of lateral place `lateral` (track widths) at `distance`, and the heading."""
        p, t = self.sample(distance)
        flat = math.hypot(t[0], t[2]) or 1.0
        right = [t[2] / flat, 0.0, -t[0] / flat]
        pos = add(add(p, mul(right, (lateral - 0.5) * width)), [0.0, height, 0.0])
        yaw = math.degrees(math.atan2(t[0], t[2]))
        return pos, yaw


def track_points(spec):
    shape = spec.get("shape", "wave")
    total = float(spec.get("length", 240))
    amplitude = float(spec.get("amplitude", 4))
    bends = int(spec.get("bends", 2))
    slope = float(spec.get("slope", 0))
    lead = float(spec.get("lead", 20))
    hills = int(spec.get("hills", 0))
    height = float(spec.get("height", 2))
    if shape == "points":
        return [list(map(float, p)) for p in spec["points"]]
    count = max(3, int(total // 20) + 1)
    points = []
    for i in range(count):
        f = i / (count - 1)
        z = f * total
        if shape == "straight":
            x = 0.0
        elif shape == "wave":
            x = amplitude * math.sin(f * math.pi * bends)
        elif shape == "s-curve":
            x = amplitude * math.sin(f * math.pi * 2) * (1 if bends >= 0 else -1)
        elif shape == "zigzag":
            x = amplitude * (1 if (i // 2) % 2 else -1) if 0 < i < count - 1 else 0.0
        else:
            raise ValueError("unknown track shape '%s'" % shape)
        # The first `lead` units run straight, so the crowd starts facing along the track.
        if z < lead:
            x = 0.0
        y = slope * f
        if hills > 0 and z > lead:
            y += height * math.sin(math.pi * hills * (z - lead) / (total - lead)) ** 2
        points.append([round(x, 3), round(y, 3), round(z, 3)])
    return points


# ---- What a recipe may ask for.

class RecipeError(ValueError):
    """A field of a recipe that cannot make a level: its dotted name and what is wrong with it."""

    def __init__(self, field, problem):
        super().__init__("%s: %s" % (field, problem))


def checked_number(table, key, field, default, lo, hi, whole=False):
    value = table.get(key, default)
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise RecipeError(field, "expected a number, got %r" % (value,))
    if not math.isfinite(value) or not lo <= value <= hi:
        raise RecipeError(field, "%r is outside %g to %g" % (value, lo, hi))
    if whole and value != int(value):
        raise RecipeError(field, "expected a whole number, got %r" % (value,))
    return value


def checked_choice(table, key, field, default, choices):
    value = table.get(key, default)
    if value not in choices:
        raise RecipeError(field, "expected one of %s, got %r" % (", ".join(choices), value))
    return value


KINDS = ("opponent", "group", "giant", "ally", "obstacle", "gate", "row", "goal")
SHAPES = ("straight", "wave", "s-curve", "zigzag", "points")
STATES = ("Idle", "Moving", "Attacking")
HEAD_START = 2.0  # where the head stands, along the track
START_CLEARANCE = 5.0  # the least gap between the head's start and an opponent (as the validator asks)
MOST_COPIES = 500  # the most opponents a group makes (the game refuses more at load)


def check_recipe(recipe):
    """Raises RecipeError for the first field that cannot make a sound level."""
    name = recipe.get("name")
    if not isinstance(name, str) or not re.fullmatch(r"[A-Za-z0-9_-]{1,64}", name):
        raise RecipeError("name", "expected a level name of letters, digits, '-' and '_', got %r" % (name,))
    checked_number(recipe, "width", "width", 10, 3, 100)
    checked_number(recipe, "speed", "speed", 10, 0.1, 1000)
    checked_number(recipe, "dragFactor", "dragFactor", 1.5, 0, 100)
    for key in ("analyticsId", "look"):
        if key in recipe and not isinstance(recipe[key], str):
            raise RecipeError(key, "expected a string, got %r" % (recipe[key],))
    track = recipe.get("track", {})
    if not isinstance(track, dict):
        raise RecipeError("track", "expected a table, got %r" % (track,))
    shape = checked_choice(track, "shape", "track.shape", "wave", SHAPES)
    total = checked_number(track, "length", "track.length", 240, 20, 10000)
    checked_number(track, "amplitude", "track.amplitude", 4, -1000, 1000)
    checked_number(track, "bends", "track.bends", 2, -100, 100, whole=True)
    checked_number(track, "slope", "track.slope", 0, -1000, 1000)
    checked_number(track, "lead", "track.lead", 20, 0, total)
    checked_number(track, "hills", "track.hills", 0, 0, 100, whole=True)
    checked_number(track, "height", "track.height", 2, -100, 100)
    if shape == "points":
        points = track.get("points")
        if not isinstance(points, list) or len(points) < 2:
            raise RecipeError("track.points", "expected a list of at least two [x, y, z] points")
        for i, p in enumerate(points):
            if (not isinstance(p, list) or len(p) != 3 or
                    any(isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v) or
                        abs(v) > 1e5 for v in p)):
                raise RecipeError("track.points", "point %d: expected [x, y, z], finite numbers within 100000, "
                                  "got %r" % (i, p))
            if i > 0 and length(sub([float(v) for v in p], [float(v) for v in points[i - 1]])) < 1e-3:
                raise RecipeError("track.points", "points %d and %d are the same place" % (i - 1, i))
    sections = recipe.get("sections", [])
    if not isinstance(sections, list) or len(sections) > 10000:
        raise RecipeError("sections", "expected a list of at most 10000 sections")
    for i, section in enumerate(sections):
        at_field = "sections[%d]" % i
        if not isinstance(section, dict):
            raise RecipeError(at_field, "expected a table, got %r" % (section,))

        def field(key):
            return "%s.%s" % (at_field, key)

        kind = checked_choice(section, "kind", field("kind"), None, KINDS)
        at = checked_number(section, "at", field("at"), total, -1e5, 1e5)
        repeat = checked_number(section, "repeat", field("repeat"), 1, 1, 1000, whole=True)
        every = checked_number(section, "every", field("every"), 20, -1e5, 1e5)
        places = section.get("place", 0.5)
        for place in (places if isinstance(places, list) else [places]):
            checked_number({"place": place}, "place", field("place"), 0.5, 0, 1)
        if isinstance(places, list) and not places:
            raise RecipeError(field("place"), "expected a place from 0 to 1 or a list of them, got []")
        checked_number(section, "wake", field("wake"), 50, -1e5, 1e5)
        checked_choice(section, "state", field("state"), "Idle", STATES)
        most = {"group": MOST_COPIES, "ally": 50, "row": 100}.get(kind, 100)
        checked_number(section, "count", field("count"), 1, 0, most, whole=True)
        radius = checked_number(section, "radius", field("radius"), 1, 0.01, 100)
        checked_number(section, "contents", field("contents"), 4, 0, 50, whole=True)
        guards = checked_number(section, "guards", field("guards"), 1, 0, 20, whole=True)
        checked_number(section, "guardWake", field("guardWake"), 0, -1e5, 1e5)
        checked_number(section, "turn", field("turn"), 0, -360, 360)
        checked_number(section, "gap", field("gap"), 3.5, 0, 1000)
        checked_number(section, "depth", field("depth"), 1, 0.01, 1000)
        checked_number(section, "from", field("from"), 0.15, 0, 1)
        checked_number(section, "to", field("to"), 0.85, 0, 1)
        size = section.get("size", [3, 1.2, 1])
        if (not isinstance(size, list) or len(size) != 3 or
                any(isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v) or
                    not 0 < v <= 1000 for v in size)):
            raise RecipeError(field("size"), "expected [width, height, depth] above 0 and at most 1000, got %r"
                              % (size,))
        # The crowd stands at the start through the intro: an opponent there kills it before play.
        extent = {"group": radius, "giant": 1.5}.get(kind, 0.0)
        nearest = {"opponent": at, "group": at, "giant": at, "row": at,
                   "ally": at - 6.0 if guards > 0 else None}.get(kind)
        if nearest is not None:
            first = min(nearest, nearest + (repeat - 1) * every)
            gap = abs(first - HEAD_START) - extent
            if gap < START_CLEARANCE:
                raise RecipeError(field("at"), "puts opponents %.2f units from the head's start, closer than %g: "
                                  "they would kill the crowd before play starts" % (max(0.0, gap), START_CLEARANCE))


# ---- Scene objects.

class Ids:
    def __init__(self):
        self.next = 1

    def __call__(self):
        value = self.next
        self.next += 1
        return value


def vec(v):
    return [round(float(x), 3) for x in v]


def material(name):
    return "materials/%s.json" % name


def build(recipe):
    name = recipe["name"]
    width = float(recipe.get("width", 10))
    track_spec = recipe.get("track", {})
    track = Track(track_points(track_spec))
    ids = Ids()
    objects = []

    level_id, level_component = ids(), ids()
    track_id, spline_id = ids(), ids()
    controller_id, controller_component, controller_collider = ids(), ids(), ids()
    follow_id, follow_rig, follow_component = ids(), ids(), ids()
    death_id, death_rig, death_component = ids(), ids(), ids()
    next_level_id = ids()
    transition_cam_id, transition_cam_rig, transition_cam_component = ids(), ids(), ids()
    transition_id, transition_player = ids(), ids()
    jumper_id, portal_id = ids(), ids()

    # The track and the ground under it.
    point_objects = []
    for i, p in enumerate(track.points):
        point_objects.append({"id": ids(), "name": "Point %d" % i, "position": vec(p)})
    objects.append({
        "id": track_id, "name": "Track", "layer": "Ground",
        "components": [
            {"type": "Platform.Spline", "id": spline_id},
            {"type": "Platform.MeshRenderer", "mesh": "None", "materials": [material("ShowcaseTrack")]},
            {"type": "Platform.TrackMesh", "spline": spline_id, "width": width, "thickness": 0.4, "step": 0.5},
        ],
        "children": point_objects,
    })
    xs = [p[0] for p in track.points]
    zs = [p[2] for p in track.points]
    # The built-in plane is 10 units a side.
    ground_scale = (max(zs) - min(zs) + 200) / 10
    objects.append({
        "id": ids(), "name": "Ground",
        "position": vec([(min(xs) + max(xs)) / 2, min(p[1] for p in track.points) - 0.45, (min(zs) + max(zs)) / 2]),
        "scale": vec([ground_scale, 1, ground_scale]),
        "components": [{"type": "Platform.MeshRenderer", "mesh": "Plane", "materials": [material("ShowcaseGround")]}],
    })

    # The crowd's head, its run camera and the camera shown when the crowd is wiped out.
    start, start_yaw = track.place(2.0, 0.5, width)
    objects.append({
        "id": controller_id, "name": "PlayerController", "layer": "Player",
        "position": vec(start), "rotation": [0, round(start_yaw, 3), 0],
        "components": [
            {"type": "Platform.SphereCollider", "id": controller_collider, "radius": 1, "isTrigger": True},
            {"type": "Gravik.Games.PlayerController", "id": controller_component,
             "velocityDefault": float(recipe.get("speed", 10)),
             "inputDeltaFactorDefault": float(recipe.get("dragFactor", 1.5)),
             "collisionLayerMask": ["Obstacle"], "collisionRadius": 1, "sphereCollider": controller_collider,
             # The feelers reach past the sphere's front, so a head stopped by a block sees it and
             # slides off (with the sphere's own length they would stop short of it for good).
             "collisionHelperRightFactor": 0.6, "collisionHelperFrontFactor": 1.6, "collisionHelperVelocity": 4,
             "defaultPlayerVisual": CROWD_MEMBER, "distanceBetweenPlayer": 0.9},
        ],
    })
    objects.append({
        "id": follow_id, "name": "PlayerFollowCamera",
        "components": [
            {"type": "Platform.VirtualCamera", "id": follow_rig, "followOffset": [0, 10, -12], "fieldOfView": 60},
            {"type": "Gravik.Cameras.PlayerFollowCamera", "id": follow_component, "rigCamera": follow_rig,
             "xPositionFactor": 0.6, "followOffset": [0, 10, -12], "ratioRange": {"min": 0.45, "max": 0.75},
             "factorRange": {"min": 1.15, "max": 0.9}},
        ],
    })
    objects.append({
        "id": death_id, "name": "DeathCamera",
        "components": [
            {"type": "Platform.VirtualCamera", "id": death_rig, "follow": controller_id, "lookAt": controller_id,
             "followOffset": [0, 16, -10], "fieldOfView": 55},
            {"type": "BrelkTools.CameraManager.ManagedVirtualCamera", "id": death_component, "rigCamera": death_rig},
        ],
    })

    # Sections.
    content = {"Obstacles": [], "Opponents": [], "Allies": []}
    counters = {"opponent": 0, "group": 0, "giant": 0, "ally": 0, "obstacle": 0}
    goal_at = track.length - 4.0

    def opponent(at, place, wake, state="Idle", parent_list=None, label=None):
        pos, yaw = track.place(at, place, width, -OPPONENT_SINK)
        counters["opponent"] += 1
        oid = ids()
        obj = {"id": oid, "prefab": OPPONENT, "name": label or "Opponent %d" % counters["opponent"],
               "position": vec(pos), "rotation": [0, round(yaw + 180, 3), 0],
               "components": [{"type": "Gravik.Opponents.OpponentDefault", "initialState": state,
                               "movingWhenPlayerIsAt": float(wake)}]}
        (parent_list if parent_list is not None else content["Opponents"]).append(obj)
        return oid

    blocks = {}  # "Block 3" -> its distance along the track, for the trap check's messages

    # Feelers of a head on the centre line, as a share of the width either side of it.
    feeler = 0.6 * 1.0 / width

    def block(at, place, size, turn=0.0):
        left, right = place - size[0] / 2 / width, place + size[0] / 2 / width
        if turn == 0 and left < 0.5 - feeler and right > 0.5 + feeler:
            raise ValueError("%s: the block at %g covers the centre line: a crowd running down the middle "
                             "would stop there for good" % (name, at))
        counters["obstacle"] += 1
        blocks["Block %d" % counters["obstacle"]] = at
        pos, yaw = track.place(at, place, width)
        pos[1] += size[1] / 2
        content["Obstacles"].append({
            "id": ids(), "name": "Block %d" % counters["obstacle"], "layer": "Obstacle",
            "position": vec(pos), "rotation": [0, round(yaw + turn, 3), 0],
            "scale": vec(size),
            "components": [
                {"type": "Platform.MeshRenderer", "mesh": "Box", "materials": [material("ShowcaseObstacle")]},
                {"type": "Platform.BoxCollider", "size": [1, 1, 1]},
            ],
        })

    sections = []
    for section in recipe.get("sections", []):
        repeat = int(section.get("repeat", 1))
        every = float(section.get("every", 20))
        places = section.get("place", 0.5)
        places = places if isinstance(places, list) else [places]
        for k in range(repeat):
            copy = dict(section)
            if "at" in section:
                copy["at"] = float(section["at"]) + k * every
            copy["place"] = float(places[k % len(places)])
            sections.append(copy)
    sections.sort(key=lambda sec: float(sec.get("at", goal_at)))

    for section in sections:
        kind = section["kind"]
        at = float(section.get("at", goal_at))
        place = float(section.get("place", 0.5))
        wake = float(section.get("wake", 50))
        if kind == "opponent":
            opponent(at, place, wake, section.get("state", "Idle"))
        elif kind == "group":
            counters["group"] += 1
            pos, yaw = track.place(at, place, width, -OPPONENT_SINK)
            content["Opponents"].append({
                "id": ids(), "name": "Group %d" % counters["group"], "position": vec(pos),
                "rotation": [0, round(yaw + 180, 3), 0],
                "components": [{"type": "Gravik.Opponents.OpponentGroup", "number": int(section.get("count", 10)),
                                "opponentRadius": float(section.get("radius", 1)), "opponent": OPPONENT}],
            })
            # The copies are made from the template as it is, so they wake at its distance.
        elif kind == "giant":
            counters["giant"] += 1
            pos, yaw = track.place(at, place, width, -OPPONENT_SINK)
            gid = ids()
            inside = []
            contents = int(section.get("contents", 4))
            inside_ids = []
            for k in range(contents):
                a = 2 * math.pi * k / max(1, contents)
                local = [round(1.5 * math.cos(a), 3), 0, round(1.5 * math.sin(a), 3)]
                cid = ids()
                inside_ids.append(cid)
                counters["opponent"] += 1
                inside.append({"id": cid, "prefab": OPPONENT, "name": "Inside %d" % (k + 1), "active": False,
                               "position": local,
                               "components": [{"type": "Gravik.Opponents.OpponentDefault", "initialState": "Moving",
                                               "movingWhenPlayerIsAt": wake}]})
            content["Opponents"].append({
                "id": gid, "prefab": GIANT, "name": "Giant %d" % counters["giant"], "position": vec(pos),
                "rotation": [0, round(yaw + 180, 3), 0],
                "components": [{"type": "Gravik.Opponents.OpponentGiant", "initialState": "Idle",
                                "movingWhenPlayerIsAt": wake, "opponents": inside_ids}],
                "children": inside,
            })
        elif kind == "ally":
            count = int(section.get("count", 1))
            guards = int(section.get("guards", 1))
            guard_ids = []
            for g in range(guards):
                offset = (g - (guards - 1) / 2) * 1.4
                guard_ids.append(opponent(at - 6.0, min(0.95, max(0.05, place + offset / width)),
                                          float(section.get("guardWake", 0)), "Idle",
                                          label="Guard %d" % (counters["opponent"] + 1)))
            for k in range(count):
                counters["ally"] += 1
                offset = (k - (count - 1) / 2) * 1.2
                pos, yaw = track.place(at + (k % 2) * 0.8, min(0.95, max(0.05, place + offset / width)), width)
                content["Allies"].append({
                    "id": ids(), "prefab": CROWD_MEMBER, "name": "Ally %d" % counters["ally"],
                    "position": vec(pos), "rotation": [0, round(yaw + 180, 3), 0],
                    "components": [{"type": "Gravik.Games.PlayerVisual", "initialState": "InDanger",
                                    "linkedOpponents": guard_ids}],
                })
        elif kind == "obstacle":
            size = [float(x) for x in section.get("size", [3, 1.2, 1])]
            block(at, place, size, float(section.get("turn", 0)))
        elif kind == "gate":
            gap = float(section.get("gap", 3.5))
            depth = float(section.get("depth", 1))
            if gap < 2.6:
                raise ValueError("%s: the gate at %g leaves %g units, narrower than the head" % (name, at, gap))
            left_edge = place - gap / 2 / width
            right_edge = place + gap / 2 / width
            # Each block reaches half a unit past its edge of the track, so nothing slips round it.
            if left_edge > 0:
                w = left_edge * width + 0.5
                block(at, left_edge - w / 2 / width, [w, 1.2, depth])
            if right_edge < 1:
                w = (1 - right_edge) * width + 0.5
                block(at, right_edge + w / 2 / width, [w, 1.2, depth])
        elif kind == "row":
            count = int(section.get("count", 5))
            a, b = float(section.get("from", 0.15)), float(section.get("to", 0.85))
            for k in range(count):
                f = 0.5 if count == 1 else k / (count - 1)
                opponent(at, a + (b - a) * f, wake, section.get("state", "Idle"))
        elif kind == "goal":
            goal_at = at
        else:
            raise ValueError("%s: unknown section kind '%s'" % (name, kind))

    for group in ("Obstacles", "Opponents", "Allies"):
        objects.append({"id": ids(), "name": group, "children": content[group]})

    goal_pos, goal_yaw = track.place(goal_at, 0.5, width)
    objects.append({"id": ids(), "prefab": GOAL, "name": "Goal", "position": vec(goal_pos),
                    "rotation": [0, round(goal_yaw, 3), 0]})
    next_pos, next_yaw = track.place(track.length, 0.5, width)
    objects.append({"id": next_level_id, "name": "NextLevel", "position": vec(add(next_pos, [0, 0, 20])),
                    "rotation": [0, round(next_yaw, 3), 0]})
    objects.append({"id": ids(), "name": "Editor Camera", "tag": "LevelSceneEditor", "position": [0, 30, -20],
                    "rotation": [45, 0, 0]})
    # The in-place hand-over to the next level: a camera high over the goal looking at where the
    # next level is put, and the sequence of a runner leaping through a portal.
    objects.append({"id": transition_cam_id, "name": "TransitionCamera", "position": vec(add(goal_pos, [0, 14, -16])),
                    "components": [
                        {"type": "Platform.VirtualCamera", "id": transition_cam_rig, "lookAt": next_level_id,
                         "fieldOfView": 60},
                        {"type": "BrelkTools.CameraManager.ManagedVirtualCamera", "id": transition_cam_component,
                         "rigCamera": transition_cam_rig}]})
    objects.append({"id": transition_id, "name": "Transition", "position": vec(goal_pos),
                    "components": [{"type": "Platform.TimelinePlayer", "id": transition_player,
                                    "timeline": "timelines/LevelTransition.json",
                                    "bindings": [{"name": "Jumper", "target": jumper_id},
                                                 {"name": "Portal", "target": portal_id}]}],
                    "children": [
                        {"id": jumper_id, "name": "Jumper", "active": False,
                         "components": [{"type": "Platform.Animator", "id": jumper_id + 1000,
                                         "controller": "animators/CrowdMember.json"},
                                        {"type": "Platform.CharacterVisual", "animator": jumper_id + 1000,
                                         "material": material("CrowdMember")}]},
                        {"id": portal_id, "name": "Portal", "active": False, "position": [0, 0.05, 16],
                         "scale": [4, 0.1, 4],
                         "components": [{"type": "Platform.MeshRenderer", "mesh": "Cylinder",
                                         "materials": [material("Goal")]}]}]})
    # The level's look (sky, ambient, fog, the sun), applied when the level starts.
    if "look" in recipe:
        objects.append({"id": ids(), "name": "RenderSetting",
                        "components": [{"type": "BrelkTools.RenderSettings.RenderSetting",
                                        "renderSettingsData": recipe["look"]}]})

    # The level's own component goes first, on the root.
    objects.insert(0, {
        "id": level_id, "name": "Level",
        "components": [{"type": "Gravik.Levels.LevelSceneDefault", "id": level_component, "spline": spline_id,
                        "splineStartDistance": 0, "splineEndDistance": round(track.length, 3),
                        "splineWidth": width, "playerController": controller_component,
                        "playerFollowCamera": follow_component, "deathCamera": death_component,
                        "nextLevelTransform": next_level_id, "playableDirectorTransition": transition_player,
                        "transitionCamera": transition_cam_component}],
    })
    scene = {"objects": objects}
    asset = {"type": "Gravik.Levels.LevelDataDefault", "sceneName": name,
             "analyticsId": recipe.get("analyticsId", name)}
    return scene, asset, track, blocks


def dump(value, indent=0):
    """JSON with one member per line, but short lists of plain values kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s  %s: %s' % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        text = "{\n" + ",\n".join(items) + "\n" + pad + "}"
    elif isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            text = json.dumps(value)
        else:
            items = [pad + "  " + dump(v, indent + 1) for v in value]
            text = "[\n" + ",\n".join(items) + "\n" + pad + "]"
    else:
        text = json.dumps(value)
    return text + ("\n" if indent == 0 else "")


def outputs(recipe_path, base):
    with open(recipe_path, "rb") as f:
        recipe = tomllib.load(f)
    check_recipe(recipe)
    scene, asset, track, blocks = build(recipe)
    name = recipe["name"]
    return {
        os.path.join(base, "levels", name + ".scene.json"): dump(scene),
        os.path.join(base, "resources", "levels", name + ".json"): dump(asset),
    }, name, track, blocks


# ---- The trap check: the game's own level check on the levels just made.

def find_game():
    """The built game: $GRAVIK, else the newest build/*/src/app/gravik; None when there is none."""
    path = os.environ.get("GRAVIK")
    if path:
        return path if os.access(path, os.X_OK) else None
    built = [p for p in glob.glob(os.path.join(ROOT, "build", "*", "src", "app", "gravik")) if os.access(p, os.X_OK)]
    return max(built, key=os.path.getmtime) if built else None


def trap_check(levels, game, base):
    """Runs `gravik --validate` on a copy of the content holding the new level files (`levels`: name ->
    (files, blocks)) and returns one message per block that traps the crowd's head."""
    content = os.path.join(ROOT, "content")
    with tempfile.TemporaryDirectory(prefix="make-level-") as scratch:
        copy = os.path.join(scratch, "content")
        shutil.copytree(content, copy)
        for files, _ in levels.values():
            for out, text in files.items():
                with open(os.path.join(copy, os.path.relpath(out, base)), "w", encoding="utf-8") as f:
                    f.write(text)
        run = subprocess.run([game, "--headless", "--content", copy, "--data-dir", os.path.join(scratch, "data"),
                              "--log-level", "error", "--validate"] + sorted(levels),
                             capture_output=True, text=True, timeout=600)
    if run.returncode not in (0, 1):
        raise ValueError("the level check (%s --validate) failed: %s" % (game, (run.stderr or run.stdout).strip()))
    traps = []
    for line in run.stdout.splitlines():
        # "Level07: Obstacles/Block 2: position: traps the crowd's head: held still at ..."
        parts = line.split(": ", 3)
        if len(parts) < 4 or not parts[3].startswith("traps the crowd's head"):
            continue
        name, block = parts[0], parts[1].rsplit("/", 1)[-1]
        at = levels.get(name, ({}, {}))[1].get(block)
        where = "the block at %g" % at if at is not None else block
        traps.append("%s: %s %s" % (name, where, parts[3]))
    return traps


def refuse_traps(built, base):
    """2 with one line per block that traps the crowd's head (nothing is written then), else 0."""
    game = find_game()
    if not game:
        print("make-level: the trap check plays the crowd's head with the built game, and none was found: "
              "build it (make) or set GRAVIK, or pass --no-trap-check", file=sys.stderr)
        return 2
    try:
        traps = trap_check({name: (files, blocks) for files, name, _, blocks in built}, game, base)
    except (OSError, ValueError, subprocess.SubprocessError) as e:
        print("make-level: %s" % e, file=sys.stderr)
        return 2
    for trap in traps:
        print("make-level: %s" % trap, file=sys.stderr)
    return 2 if traps else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when a level file differs from its recipe")
    parser.add_argument("--no-trap-check", action="store_true",
                        help="skip the check that no block traps the crowd's head (it needs the built game)")
    parser.add_argument("--out", help="write into this folder instead of content/")
    parser.add_argument("recipes", nargs="*")
    args = parser.parse_args()
    recipes = args.recipes or sorted(
        os.path.join(RECIPES, f) for f in os.listdir(RECIPES) if f.endswith(".toml"))
    base = args.out or os.path.join(ROOT, "content")
    built = []
    for path in recipes:
        try:
            built.append(outputs(path, base))
        except (OSError, ValueError, KeyError, tomllib.TOMLDecodeError) as e:
            print("make-level: %s: %s" % (path, e), file=sys.stderr)
            return 2
        except Exception as e:  # a recipe the checks let through: still one line, no traceback
            print("make-level: %s: cannot build the level: %s: %s" % (path, type(e).__name__, e), file=sys.stderr)
            return 2
    if not args.no_trap_check:
        code = refuse_traps(built, base)
        if code:
            return code
    stale = []
    for files, name, track, _ in built:
        for out, text in files.items():
            if args.check:
                try:
                    with open(out, encoding="utf-8") as f:
                        same = f.read() == text
                except OSError:
                    same = False
                if not same:
                    stale.append(os.path.relpath(out, ROOT))
            else:
                os.makedirs(os.path.dirname(out), exist_ok=True)
                with open(out, "w", encoding="utf-8") as f:
                    f.write(text)
        if not args.check:
            print("%s: track %.0f units, %d points" % (name, track.length, len(track.points)))
    if stale:
        print("make-level: out of date with its recipe (run tools/make-level.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
