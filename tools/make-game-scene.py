#!/usr/bin/env python3
"""Writes content/scenes/Game.scene.json, the game's first scene: the game object with its module,
touch input, the main camera with the camera brain and the camera manager, the sun and lighting, the
run's managers (bullets, opponents, movement validation, haptics) and the interface canvas with the
menu manager and every game screen. The screens' layout is described here in a few lines each, so
a change of layout is a change of this file followed by a run of it.

Usage: tools/make-game-scene.py [--check]
"""
import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "scenes", "Game.scene.json")

ORANGE = [1, 0.55, 0.15, 1]
WHITE = [1, 1, 1, 1]
INK = [0.1, 0.16, 0.3, 1]


class Ids:
    def __init__(self, start):
        self.next = start

    def __call__(self):
        value = self.next
        self.next += 1
        return value


ids = Ids(100)


def rect(anchor_min=(0, 0), anchor_max=(1, 1), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), id=None):
    c = {"type": "Platform.RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}
    if id is not None:
        c["id"] = id
    return c


def full(id=None):
    return rect(id=id)


def text(name, value, size, color, anchor=(0.5, 0.5), pos=(0, 0), box=(1000, 200), id=None, obj=None,
         active=True):
    o = {"id": obj or ids(), "name": name,
         "components": [rect(anchor, anchor, pos, box),
                        {"type": "Platform.Text", "text": value, "fontSize": size, "color": color,
                         "alignment": "MiddleCenter", "raycastTarget": False}]}
    if id is not None:
        o["components"][1]["id"] = id
    if not active:
        o["active"] = False
    return o


def body(children, group_id=None, alpha=1):
    """The animated body of a menu: a full-screen rectangle with a canvas group."""
    bid = ids()
    o = {"id": ids(), "name": "Body",
         "components": [full(), {"type": "Platform.CanvasGroup", "alpha": alpha, "id": group_id or ids()},
                        {"type": "BrelkTools.Menus.Body", "id": bid}],
         "children": children}
    return o, bid


def menu(name, type_name, fields, children, transition=True):
    b, bid = body(children)
    mid = ids()
    comp = {"type": type_name, "id": mid, "body": bid}
    comp.update(fields)
    return {"id": ids(), "name": name, "components": [full(), comp], "children": [b]}, mid


def screens():
    made = {}

    # The loading curtain: an opaque panel with the game's badge in the middle.
    curtain_group, icon_rect, loading_group, image_id = ids(), ids(), ids(), ids()
    icon = {"id": ids(), "name": "Icon",
            "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (420, 420), id=icon_rect),
                           {"type": "Platform.Ellipse", "fillColor": WHITE, "outline": True,
                            "outlineColor": ORANGE, "outlineWidth": 24}],
            "children": [text("Title", "GRAVIK", 110, ORANGE, box=(400, 160))]}
    loading = {"id": ids(), "name": "Loading",
               "components": [rect((0.5, 0), (0.5, 0), (0, 260), (800, 120)),
                              {"type": "Platform.CanvasGroup", "id": loading_group, "alpha": 0}],
               "children": [text("Label", "Loading...", 60, WHITE, box=(800, 120))]}
    curtain = {"id": ids(), "name": "Curtain",
               "components": [full(), {"type": "Platform.Image", "id": image_id, "color": [0.2, 0.5, 0.95, 1]},
                              {"type": "Platform.CanvasGroup", "id": curtain_group, "alpha": 1}],
               "children": [icon, loading]}
    o, mid = menu("Background", "Menus.Background",
                  {"iconRectTransform": icon_rect, "backgroundCanvasGroup": curtain_group,
                   "backgroundImage": image_id, "loadingCanvasGroup": loading_group,
                   "backgroundColorDefault": [0.2, 0.5, 0.95, 1],
                   "backgroundColorSplashScreen": [0.2, 0.5, 0.95, 1]},
                  [curtain])
    made["background"] = (o, mid)

    # The run overlay: score at the top, a multiplier badge.
    score_id, mult_text, mult_group, mult_ellipse = ids(), ids(), ids(), ids()
    badge = {"id": ids(), "name": "Multiplicator",
             "components": [rect((0.5, 1), (0.5, 1), (0, -330), (200, 200)),
                            {"type": "Platform.CanvasGroup", "id": mult_group},
                            {"type": "Platform.Ellipse", "id": mult_ellipse, "fillColor": ORANGE}],
             "children": [text("Value", "X1", 80, WHITE, box=(200, 200), id=mult_text)]}
    o, mid = menu("InGame", "Menus.InGame",
                  {"scoreText": score_id, "multiplicatorText": mult_text, "multiplicatorCanvasGroup": mult_group,
                   "multiplicatorElipse": mult_ellipse,
                   "colorGradient": {"colorKeys": [{"color": [1, 0.8, 0.2, 1], "time": 0},
                                                   {"color": [1, 0.25, 0.2, 1], "time": 1}]}},
                  [text("Score", "000", 120, WHITE, (0.5, 1), (0, -150), (600, 160), id=score_id), badge])
    made["inGame"] = (o, mid)

    # The intro with a hatch prompt (shown by no flow of the game).
    tap_group, full_button = ids(), ids()
    o, mid = menu("Intro", "Menus.Intro",
                  {"fullScreenButton": full_button, "tapToHatch": tap_group},
                  [{"id": full_button, "name": "FullScreenButton",
                    "components": [full(), {"type": "Platform.Image", "color": [0, 0, 0, 0]}]},
                   {"id": ids(), "name": "TapToHatch",
                    "components": [rect((0.5, 0), (0.5, 0), (0, 420), (900, 160)),
                                   {"type": "Platform.CanvasGroup", "id": tap_group}],
                    "children": [text("Label", "TAP TO HATCH", 80, WHITE, box=(900, 160))]}])
    made["intro"] = (o, mid)

    # The start prompt: the first touch starts the run.
    o, mid = menu("IntroSimple", "Menus.IntroSimple", {},
                  [text("Prompt", "TAP TO PLAY", 96, WHITE, (0.5, 0), (0, 380), (1000, 160)),
                   text("Level", "GRAVIK", 150, WHITE, (0.5, 1), (0, -260), (1000, 220))])
    made["introSimple"] = (o, mid)

    # The tutorial: a finger and an arrow telling to drag.
    o, mid = menu("Tuto", "Menus.Tuto", {},
                  [{"id": ids(), "name": "Finger",
                    "components": [rect((0.5, 0), (0.5, 0), (0, 700), (150, 150)),
                                   {"type": "Platform.Ellipse", "fillColor": [1, 1, 1, 0.9], "outline": True,
                                    "outlineColor": ORANGE, "outlineWidth": 12}]},
                   {"id": ids(), "name": "Track",
                    "components": [rect((0.5, 0), (0.5, 0), (0, 700), (700, 16)),
                                   {"type": "Platform.Rectangle", "fillColor": [1, 1, 1, 0.6]}]},
                   text("Hint", "DRAG TO STEER  -  HOLD TO SHOOT", 56, WHITE, (0.5, 0), (0, 560), (1040, 100))])
    made["tuto"] = (o, mid)

    o, mid = menu("TargetDestroyTuto", "Menus.TargetDestroyTuto", {},
                  [text("Hint", "SHOOT THE GUARDS TO FREE YOUR FRIENDS", 52, WHITE, (0.5, 0.5), (0, 300),
                        (1040, 100))])
    made["targetDestroyTuto"] = (o, mid)

    # The win screen: the multiplier counter and the level number.
    win_text, win_level = ids(), ids()
    o, mid = menu("Win", "Menus.Win", {"text": win_text, "levelNumberText": win_level},
                  [{"id": ids(), "name": "Panel",
                    "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 250), (900, 700)),
                                   {"type": "Platform.Rectangle", "fillColor": [1, 1, 1, 0.92], "outline": True,
                                    "outlineColor": ORANGE, "outlineWidth": 14}],
                    "children": [text("Title", "LEVEL COMPLETE", 84, ORANGE, (0.5, 1), (0, -110), (860, 140)),
                                 text("LevelLabel", "LEVEL", 56, INK, (0.5, 1), (-80, -230), (300, 90)),
                                 text("LevelNumber", "1", 56, INK, (0.5, 1), (110, -230), (200, 90), id=win_level),
                                 text("Multiplier", "0", 220, ORANGE, (0.5, 0.5), (0, -80), (600, 280),
                                      id=win_text)]}])
    made["win"] = (o, mid)

    fail_level = ids()
    o, mid = menu("Fail", "Menus.Fail", {"levelNumberText": fail_level},
                  [{"id": ids(), "name": "Shade",
                    "components": [full(), {"type": "Platform.Image", "color": [0.05, 0.05, 0.1, 0.55]}]},
                   text("Title", "LEVEL FAILED", 110, WHITE, (0.5, 0.5), (0, 200), (1000, 180)),
                   text("LevelLabel", "LEVEL", 60, WHITE, (0.5, 0.5), (-80, 40), (300, 100)),
                   text("LevelNumber", "1", 60, WHITE, (0.5, 0.5), (110, 40), (200, 100), id=fail_level)])
    made["fail"] = (o, mid)
    return made


def scene():
    objects = [
        {"id": 1, "name": "Game",
         "components": [{"type": "NimbGame.Games.Game", "id": 2, "setting": "resources/GameSetting.json",
                         "levelProgression": "resources/LevelProgression.json"},
                        {"type": "Gravik.Games.GravikGameModule", "id": 3}]},
        {"id": 5, "name": "TouchInput", "components": [{"type": "BrelkTools.TouchInput.TouchInputHandler"}]},
        {"id": 4, "name": "Main Camera", "tag": "MainCamera", "position": [0, 7.5, -9], "rotation": [24, 0, 0],
         "components": [{"type": "Platform.Camera", "id": 8, "fieldOfView": 60, "nearClipPlane": 0.3,
                         "farClipPlane": 400},
                        {"type": "Platform.CameraBrain", "id": 9, "defaultBlend": {"style": 1, "time": 0.5}},
                        {"type": "BrelkTools.CameraManager.CameraManager", "camera": 8, "brain": 9,
                         "defaultTransition": "cameras/DefaultTransition.json"},
                        {"type": "Platform.AudioListener"}]},
        {"id": 6, "name": "Sun", "position": [0, 10, 0], "rotation": [45, 55, 0],
         "components": [{"type": "Platform.Light", "id": 10, "color": [1, 0.97, 0.9, 1], "intensity": 0.8},
                        {"type": "Gravik.Levels.RenderSettings.ManagedLight", "light": 10}]},
        {"id": 7, "name": "Lighting",
         "components": [{"type": "Platform.SceneLighting",
                         "environment": {"skyboxMaterial": "materials/ShowcaseSky.json", "ambientMode": "Trilight",
                                         "ambientSkyColor": [0.3, 0.32, 0.36, 1],
                                         "ambientEquatorColor": [0.24, 0.24, 0.27, 1],
                                         "ambientGroundColor": [0.14, 0.14, 0.16, 1], "fog": True,
                                         "fogColor": [0.85, 0.93, 1.0, 1], "fogMode": "Linear",
                                         "fogStartDistance": 45, "fogEndDistance": 150}}]},
        {"id": 11, "name": "BulletManager",
         "components": [{"type": "Gravik.Bullets.BulletManager",
                         "bulletDatas": [{"id": "Default", "bullet": "prefabs/Bullet.prefab.json", "size": 200}]}]},
        {"id": 12, "name": "OpponentManager", "components": [{"type": "Gravik.Opponents.OpponentManager"}]},
        {"id": 13, "name": "NimbEngine",
         "components": [{"type": "NimbEngines.NimbEngine", "setting": "resources/NimbEngineSetting.json"}]},
        {"id": 14, "name": "HapticManager", "components": [{"type": "Utils.HapticManager"}]},
    ]
    made = screens()
    order = ["inGame", "intro", "introSimple", "tuto", "targetDestroyTuto", "win", "fail", "background"]
    menu_list = {key: made[key][1] for key in order}
    objects.append({"id": 20, "name": "Interface",
                    "components": [{"type": "Platform.RectTransform"},
                                   {"type": "Platform.Canvas", "sortingOrder": 10},
                                   {"type": "Platform.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                    "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                                   {"type": "Platform.GraphicRaycaster"},
                                   {"type": "BrelkTools.Menus.MenuManager", "transitionIn": "menus/FadeIn.json",
                                    "transitionOut": "menus/FadeOut.json", "menuList": menu_list}],
                    "children": [made[key][0] for key in order]})
    return {"objects": objects}


def dump(value, indent=0):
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
            text = "[\n" + ",\n".join(pad + "  " + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    else:
        text = json.dumps(value)
    return text + ("\n" if indent == 0 else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when the scene file differs from this script")
    args = parser.parse_args()
    out = dump(scene())
    if args.check:
        try:
            with open(OUT, encoding="utf-8") as f:
                if f.read() == out:
                    return 0
        except OSError:
            pass
        print("make-game-scene: content/scenes/Game.scene.json is out of date (run tools/make-game-scene.py)",
              file=sys.stderr)
        return 1
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
