#!/usr/bin/env python3
"""Writes content/scenes/Game.scene.json, the game's first scene: the game object with its module,
touch input, the main camera with the camera brain and the camera manager, the sun and lighting, the
run's managers (bullets, opponents, movement validation, haptics, sound), remote configuration, ads
and the interface canvas with the menu manager and every game screen. The screens' layout is described here in a few lines each, so
a change of layout is a change of this file followed by a run of it.

It also writes content/prefabs/ui/Pause.prefab.json, the back key's pause screen.

Usage: tools/make-game-scene.py [--check]
"""
import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "scenes", "Game.scene.json")

# The screens, in drawing order (the loading curtain last, over everything): each is a laid-out
# screen prefab of content/prefabs/ui/ put under the interface canvas and listed by the menu manager.
SCREENS = [("inGame", "InGame"), ("intro", "Intro"), ("introSimple", "IntroSimple"), ("tuto", "Tuto"),
           ("targetDestroyTuto", "TargetDestroyTuto"), ("win", "Win"), ("fail", "Fail"),
           ("background", "Background")]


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
                        {"type": "Platform.AudioListener", "id": 16},
                        # The 3D picture stays above the ad banner and inside the screen's cut-outs.
                        {"type": "BrelkTools.Menus.Utils.SafeAreaCamera"}]},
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
        {"id": 15, "name": "EasyAudio",
         "components": [{"type": "BrelkTools.EasyAudios.EasyAudio", "audioListener": 16,
                         "library": "sounds/Library.json"}]},
        {"id": 18, "name": "EasyRemoteConfig",
         "components": [{"type": "BrelkTools.EasyRemoteConfigs.EasyRemoteConfig", "initializeAtStart": True}]},
        {"id": 19, "name": "Advertisement",
         "components": [{"type": "BrelkTools.PlimoManager.Advertisement", "id": 21},
                        {"type": "Gravik.Games.InterstitialBetweenLevels", "placement": "LevelEnd"}],
         "children": [loading_ads_background()]},
    ]
    # The game's look: the skin chosen at start (remote setting "Skin", else Default) colours the
    # track and the ground of every level (crowd members take theirs from their prefab's binders).
    skin_binders = [{"type": "BrelkTools.Menus.Skins.SkinnableColorToMaterialColor",
                     "skinnableObject": "skins/%s.json" % asset, "material": "materials/%s.json" % material,
                     "colorProperty": prop}
                    for asset, material, prop in [("TrackColor", "ShowcaseTrack", "_Color"),
                                                  ("TrackShadow", "ShowcaseTrack", "_ShadowColor"),
                                                  ("GroundColor", "ShowcaseGround", "_Color"),
                                                  ("GroundShadow", "ShowcaseGround", "_ShadowColor")]]
    objects.append({"id": 22, "name": "Skins",
                    "components": [{"type": "Gravik.Skins.GameSkinSwitcher",
                                    "skins": ["skins/Default.json", "skins/Sunset.json"], "startSkin": "Default"}]
                    + skin_binders})
    # The back key's pause: time stands still under a dimmed screen until a tap.
    objects.append({"id": 17, "name": "BackKey", "components": [{"type": "Gravik.Games.BackKeyPause", "overlay": 60}]})
    # Its screen is a prefab of its own (prefabs/ui/Pause.prefab.json, written with the scene) so the
    # screens' layout test can lay it over each screen.
    pause_overlay = {"id": 60, "prefab": PAUSE_PREFAB}
    screens = [{"id": 30 + i, "prefab": "prefabs/ui/%s.prefab.json" % name} for i, (_, name) in enumerate(SCREENS)]
    # Auto ads run while the game waits on its intro for the player (after the idle time, and only
    # while the remote switch "AutoAds" allows them); the intro going away at the start of play
    # switches them off, so no auto ad cuts into a run.
    for screen, (key, name) in zip(screens, SCREENS):
        if key == "introSimple":
            screen["components"] = [{"type": "Menus.IntroSimple",
                                     "OnShowEndEvent": {"calls": [{"target": 21, "method": "SetAutoAds",
                                                                   "argument": "Bool", "bool": True}]},
                                     "OnHideStartEvent": {"calls": [{"target": 21, "method": "SetAutoAds",
                                                                     "argument": "Bool", "bool": False}]}}]
        if key == "inGame":
            # The run overlay is the play phase's: shown as play starts, hidden at the outro or
            # at the end of a lost run (see the "Level Phases" object).
            screen["components"] = [{"type": "Menus.InGame", "id": 27}]
    objects.append({"id": 26, "name": "Level Phases",
                    "components": [{"type": "Gravik.Levels.LevelPhaseEvents",
                                    "OnPlayStart": {"calls": [{"target": 27, "method": "Show"}]},
                                    "OnOutroStart": {"calls": [{"target": 27, "method": "Hide"}]},
                                    "OnEndStart": {"calls": [{"target": 27, "method": "Hide"}]}}]})
    menu_list = {key: 30 + i for i, (key, _) in enumerate(SCREENS)}
    objects.append({"id": 20, "name": "Interface",
                    "components": [{"type": "Platform.RectTransform"},
                                   {"type": "Platform.Canvas", "sortingOrder": 10},
                                   {"type": "Platform.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                    "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                                   {"type": "Platform.GraphicRaycaster"},
                                   {"type": "BrelkTools.Menus.MenuManager", "transitionIn": "menus/FadeIn.json",
                                    "transitionOut": "menus/FadeOut.json", "menuList": menu_list}],
                    "children": screens + [pause_overlay]})
    return {"objects": objects}


def loading_ads_background():
    """The overlay the ads put up while a full-screen ad loads (under the ad itself, over the game):
    dimmed, a line of text and a close button for a player who will not wait."""
    full = {"type": "Platform.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"id": 70, "name": "LoadingAdsBackground", "active": False,
            "components": [{"type": "Platform.RectTransform"},
                           {"type": "Platform.Canvas", "sortingOrder": 500},
                           {"type": "Platform.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                            "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                           {"type": "Platform.GraphicRaycaster"},
                           {"type": "BrelkTools.PlimoManager.Advertisements.LoadingAdsBackground", "id": 71}],
            "children": [
                {"id": 72, "name": "Dim", "components": [full, {"type": "Platform.Image",
                                                                "color": [0.02, 0.03, 0.06, 0.85]}]},
                {"id": 73, "name": "Text",
                 "components": [{"type": "Platform.RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
                                 "sizeDelta": [0, 140]},
                                {"type": "Platform.Text", "text": "AD LOADING...", "fontSize": 72,
                                 "color": [1, 1, 1, 0.9], "raycastTarget": False}]},
                {"id": 74, "name": "Close",
                 "components": [{"type": "Platform.RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                 "pivot": [1, 1], "anchoredPosition": [-40, -160], "sizeDelta": [140, 140]},
                                {"type": "Platform.Image", "id": 75, "color": [1, 1, 1, 0.25]},
                                {"type": "Platform.Button", "targetGraphic": 75,
                                 "onClick": {"calls": [{"target": 71, "method": "ButtonClose"}]}}],
                 "children": [{"id": 76, "name": "Label",
                               "components": [full, {"type": "Platform.Text", "text": "X", "fontSize": 80,
                                                     "color": [1, 1, 1, 1], "raycastTarget": False}]}]}]}


PAUSE_PREFAB = "prefabs/ui/Pause.prefab.json"


def pause_prefab():
    """The pause screen: a dim over whatever screen is up, and its two lines on an opaque band across
    the middle, so they read alike over every screen's own texts and buttons."""
    def line(name, text, size, y, height, color):
        return {"name": name,
                "components": [{"type": "Platform.RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
                                "sizeDelta": [0, height], "anchoredPosition": [0, y]},
                               {"type": "Platform.Text", "text": text, "fontSize": size, "color": color,
                                "raycastTarget": False}]}
    return {"objects": [{"id": 1, "name": "PauseOverlay", "active": False,
                         "components": [{"type": "Platform.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]},
                                        {"type": "Platform.Image", "color": [0.05, 0.06, 0.1, 0.85]}],
                         "children": [{"name": "Band",
                                       "components": [{"type": "Platform.RectTransform", "anchorMin": [0, 0.5],
                                                       "anchorMax": [1, 0.5], "sizeDelta": [0, 400],
                                                       "anchoredPosition": [0, 15]},
                                                      {"type": "Platform.Image", "color": [0.05, 0.06, 0.1, 1],
                                                       "raycastTarget": False}]},
                                      line("Title", "Paused", 110, 80, 200, [1, 1, 1, 1]),
                                      line("Hint", "Tap to go on - back again to leave", 46, -70, 120,
                                           [0.9, 0.92, 1, 1])]}]}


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
    files = [(OUT, dump(scene())), (os.path.join(ROOT, "content", PAUSE_PREFAB), dump(pause_prefab()))]
    if args.check:
        stale = []
        for path, out in files:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() == out:
                        continue
            except OSError:
                pass
            stale.append(os.path.relpath(path, ROOT))
        if not stale:
            return 0
        print("make-game-scene: %s out of date (run tools/make-game-scene.py)" % ", ".join(stale), file=sys.stderr)
        return 1
    for path, out in files:
        with open(path, "w", encoding="utf-8") as f:
            f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
