#!/usr/bin/env python3
"""Writes the stand-in ad network's object templates: content/resources/Debug/DebugInterstitial
(the full-screen ad: a message and a close button that fills while its timer runs) and
content/resources/BannerBackground (the banner strip at the bottom of the screen).

Usage: tools/make-ad-prefabs.py [--check]
"""
import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "content", "resources")


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), rid=None):
    r = {"type": "Platform.RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if rid is not None:
        r["id"] = rid
    return r


# A network's ad covers the whole app: its canvas sorts above anything the game draws (the largest
# sorting order there is; the overlay sets it again when it opens).
AD_SORTING_ORDER = 2147483647


def canvas(order):
    return [{"type": "Platform.Canvas", "sortingOrder": order},
            {"type": "Platform.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
             "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
            {"type": "Platform.GraphicRaycaster"}]


def interstitial():
    return {"objects": [{
        "id": 1, "name": "DebugInterstitial",
        "components": [rect((0, 0), (1, 1))] + canvas(AD_SORTING_ORDER) + [
            {"type": "Platform.Image", "color": [0.08, 0.09, 0.14, 0.96]},
            {"type": "Brelk.Internal.DebugAds.DebugInterstitial", "text": 10, "hideButton": 20}],
        "children": [
            {"id": 2, "name": "Message",
             "components": [rect((0.02, 0.45), (0.98, 0.75)),
                            {"type": "Platform.Text", "id": 10, "text": "", "fontSize": 32,
                             "color": [1, 1, 1, 1], "alignment": "MiddleCenter", "raycastTarget": False}]},
            {"id": 3, "name": "HideButton",
             "components": [rect((0.5, 0.3), (0.5, 0.3), size=(420, 140)),
                            {"type": "Platform.Image", "id": 21, "color": [0.95, 0.55, 0.15, 1]},
                            {"type": "Platform.Button", "id": 22},
                            {"type": "Brelk.Internal.DebugAds.HideButton", "id": 20, "button": 22, "image": 21,
                             "label": 23}],
             "children": [
                 {"id": 4, "name": "Label",
                  "components": [rect((0, 0), (1, 1)),
                                 {"type": "Platform.Text", "id": 23, "text": "CLOSE", "fontSize": 60, "color": [1, 1, 1, 1],
                                  "alignment": "MiddleCenter", "raycastTarget": False}]}]}]}]}


def banner():
    return {"objects": [{
        "id": 1, "name": "BannerBackground",
        "components": [rect((0, 0), (1, 1))] + canvas(9),
        "children": [
            {"id": 2, "name": "Banner",
             "components": [rect((0, 0), (1, 0), size=(0, 200), pivot=(0.5, 0)),
                            {"type": "Platform.Image", "color": [0.12, 0.12, 0.12, 1], "raycastTarget": True}],
             "children": [
                 {"id": 3, "name": "Label",
                  "components": [rect((0, 0), (1, 1)),
                                 {"type": "Platform.Text", "text": "Debug banner", "fontSize": 44,
                                  "color": [0.85, 0.85, 0.85, 1], "alignment": "MiddleCenter",
                                  "raycastTarget": False}]}]}]}]}


def clean(value):
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items() if v is not None}
    if isinstance(value, list):
        return [clean(v) for v in value]
    return value


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="fail when the files differ from what this writes")
    args = parser.parse_args()
    outputs = {os.path.join(RES, "Debug", "DebugInterstitial.prefab.json"): interstitial(),
               os.path.join(RES, "BannerBackground.prefab.json"): banner()}
    stale = []
    for path, data in outputs.items():
        text = json.dumps(clean(data), indent=1) + "\n"
        if args.check:
            if not os.path.exists(path) or open(path).read() != text:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    if stale:
        print("out of date (run tools/make-ad-prefabs.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
