#!/usr/bin/env python3
"""Writes the game screens' prefabs (content/prefabs/ui/*.prefab.json) and one preview scene per
screen (content/scenes/screens/*.scene.json), laid out on the 1080x1920 reference canvas.
Run from the repository root: python3 tools/make_screen_prefabs.py"""
import json
import os

CENTER = [0.5, 0.5]
ids = [0]


def nid():
    ids[0] += 1
    return ids[0]


def rect(anchor_min=CENTER, anchor_max=None, pos=(0, 0), size=(0, 0), pivot=CENTER):
    return {"type": "Platform.RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max or anchor_min), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect([0, 0], [1, 1])


def obj(name, components, children=(), active=True):
    o = {"id": nid(), "name": name, "components": components}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def comp(type_, **fields):
    c = {"type": type_, "id": nid()}
    c.update(fields)
    return c


def text(name, value, size, pos, box, color=(1, 1, 1, 1), anchor=CENTER):
    t = comp("Platform.Text", text=value, fontSize=size, color=list(color), alignment="MiddleCenter",
             raycastTarget=False)
    return obj(name, [rect(anchor, pos=pos, size=box), t]), t


def shadowed(name, value, size, pos, box, color=(1, 1, 1, 1), anchor=CENTER):
    """A text with a soft dark copy under it, readable over any background."""
    offset = max(4, size // 24)
    shadow, _ = text(name + " Shadow", value, size, (pos[0] + offset, pos[1] - offset), box,
                     (0, 0, 0, 0.45), anchor)
    main, t = text(name, value, size, pos, box, color, anchor)
    return [shadow, main], t


def screen(name, type_, fields, body_children, panel=None, safe=True, outside=()):
    """A menu root stretched over the canvas with its Body (rect + canvas group [+ image]). The
    body's content sits in a "Safe Area" panel that keeps it inside the screen's safe rectangle and
    above the ad banner; a dimming panel still covers the whole screen. `outside` content is laid
    out on the whole screen instead (placed where no banner or cut-out reaches, it never moves
    when the banner comes)."""
    if safe:
        body_children = [obj("Safe Area", [stretch(), comp("BrelkTools.Menus.Utils.SafeArea")],
                             body_children)] + list(outside)
    body_rect = stretch()
    body_rect["id"] = nid()
    group = comp("Platform.CanvasGroup")
    body_components = [body_rect, group]
    image = None
    if panel is not None:
        image = comp("Platform.Image", color=list(panel), raycastTarget=False)
        body_components.append(image)
    body = comp("BrelkTools.Menus.Body", rectTransform=body_rect["id"], canvasGroup=group["id"])
    body_components.append(body)
    body_obj = obj(name + " Body", body_components, body_children)
    menu = comp(type_, body=body["id"], **fields)
    root = obj(name, [stretch(), menu], [body_obj])
    return root, menu, group, image


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def background():
    ids[0] = 0
    icon_shape = comp("Platform.Ellipse", fillColor=[0.98, 0.45, 0.22, 1], outline=True,
                      outlineColor=[1, 1, 1, 1], outlineWidth=12, raycastTarget=False)
    icon_rect = rect(size=(300, 300))
    icon_rect["id"] = nid()
    icon_label, _ = text("Icon Label", "G", 200, (0, 6), (300, 300))
    # Dark disc on the splash colour, orange disc on the default one: the icon reads on both.
    icon_shape["fillColor"] = [0.12, 0.14, 0.24, 1]
    icon = obj("Icon", [icon_rect, icon_shape], [icon_label])
    splash_objs, splash_text = shadowed("Splash Title", "GRAVIK", 190, (0, 420), (1000, 240))
    splash_text["color"] = [1, 1, 1, 1]
    splash = obj("Splash", [rect(size=(1080, 400), pos=(0, 0))], splash_objs)
    splash_rect_graphic = comp("Platform.Rectangle", fillColor=[1, 1, 1, 0], raycastTarget=False)
    splash["components"].append(splash_rect_graphic)
    loading_group = comp("Platform.CanvasGroup", alpha=0)
    loading_label, _ = text("Loading Label", "LOADING...", 70, (0, 260), (900, 120), (1, 1, 1, 0.9),
                            [0.5, 0])
    loading = obj("Loading", [stretch(), loading_group], [loading_label])
    # The curtain covers the whole screen, banner and cut-outs included.
    root, menu, group, image = screen("Background", "Menus.Background", {}, [icon, splash, loading],
                                      panel=(0.12, 0.14, 0.24, 1), safe=False)
    image["raycastTarget"] = True  # the curtain swallows touches while it covers the game
    # The curtain fades its own canvas group (the body's) with its icon animations: its show and
    # hide must not fade that group too, or the manager's default fades fight them (the curtain
    # see-through at the start, snapping back to opaque over the level when hidden).
    menu.update({"transitionIn": "menus/Curtain.json", "transitionOut": "menus/Curtain.json"})
    menu.update({
        "iconRectTransform": icon_rect["id"], "backgroundCanvasGroup": group["id"],
        "autoSplashScreen": True, "iconSplashScreen": splash_rect_graphic["id"],
        "backgroundImage": image["id"], "backgroundColorSplashScreen": [0.98, 0.45, 0.22, 1],
        "backgroundColorDefault": [0.12, 0.14, 0.24, 1], "loadingCanvasGroup": loading_group["id"]})
    return root


def level_label(y):
    """ "LEVEL 7" at the top of the safe area, kept current by a LevelNumberLabel."""
    objs, label = shadowed("Level", "LEVEL 1", 72, (0, y), (420, 100), anchor=[0.5, 1])
    objs[1]["components"].append(comp("Menus.LevelNumberLabel", text=label["id"], format="LEVEL {}"))
    return objs


def in_game():
    ids[0] = 0
    header = level_label(-110)
    # The track's progress: a dark groove with a light fill growing from its left end.
    fill_rect = rect([0, 0], [0, 1], pos=(0, 0), size=(0, 0), pivot=(0, 0.5))
    fill_rect["id"] = nid()
    fill = obj("Fill", [fill_rect, comp("Platform.Rectangle", fillColor=[1, 0.85, 0.3, 1], raycastTarget=False)])
    bar = obj("Progress", [rect([0.5, 1], pos=(0, -205), size=(640, 34)),
                           comp("Platform.Rectangle", fillColor=[0, 0, 0, 0.35], outline=True,
                                outlineColor=[1, 1, 1, 0.9], outlineWidth=4, raycastTarget=False),
                           comp("Menus.TrackProgress", fill=fill_rect["id"])], [fill])
    score_objs, score = shadowed("Score", "000", 130, (0, -320), (800, 170), anchor=[0.5, 1])
    badge_group = comp("Platform.CanvasGroup")
    ellipse = comp("Platform.Ellipse", fillColor=[0.3, 0.85, 0.4, 1], outline=True, outlineColor=[1, 1, 1, 1],
                   outlineWidth=10, raycastTarget=False)
    badge_label, badge_text = text("Multiplier Label", "X1", 100, (0, 0), (240, 240))
    badge = obj("Multiplier", [rect([1, 1], pos=(-170, -330), size=(240, 240)), badge_group, ellipse],
                [badge_label], active=False)
    root, menu, _, _ = screen("InGame", "Menus.InGame", {}, header + [bar] + score_objs + [badge])
    menu.update({"scoreText": score["id"], "multiplicatorText": badge_text["id"],
                 "multiplicatorCanvasGroup": badge_group["id"], "multiplicatorElipse": ellipse["id"],
                 "colorGradient": {"colorKeys": [{"color": [0.3, 0.85, 0.4, 1], "time": 0},
                                                 {"color": [1, 0.8, 0.2, 1], "time": 0.5},
                                                 {"color": [0.95, 0.25, 0.25, 1], "time": 1}],
                                   "alphaKeys": [{"alpha": 1, "time": 0}]},
                 "colorGradientMax": 15})
    return root


def setting_switch(name, label, setting, x):
    """A switch for one of the player's settings: the two-state sprite, its name and ON / OFF under
    it, high in a corner of the intro."""
    image = comp("Platform.Image", sprite="SwitchOn", preserveAspect=True)
    switch = comp("BrelkTools.Menus.Foundations.ButtonSwitch", state=True, image=image["id"],
                  spriteFalse="SwitchOff", spriteTrue="SwitchOn")
    button = comp("Platform.Button", targetGraphic=image["id"], onClick=calls((switch["id"], "Switch")))
    caption, _ = text(name + " Label", label, 40, (0, -72), (240, 56))
    state, state_text = text(name + " State", "ON", 36, (0, -118), (240, 50), (1, 1, 1, 0.85))
    link = comp("Menus.PlayerSettingSwitch", setting=setting, buttonSwitch=switch["id"],
                stateText=state_text["id"])
    return obj(name, [rect([0.5, 1], pos=(x, -110), size=(170, 85)), image, button, switch, link],
               [caption, state])


def tap_prompt(label, y=-520):
    objs, _ = shadowed("Tap Prompt", label, 120, (0, y), (1000, 170))
    hint, _ = text("Tap Hint", "tap anywhere", 58, (0, y - 130), (900, 90), (1, 1, 1, 0.85))
    return objs + [hint]


def intro_simple():
    ids[0] = 0
    header = level_label(-110)
    switches = [setting_switch("Sound", "SOUND", "Sound", -330),
                setting_switch("Vibration", "VIBRATION", "Vibration", 330)]
    # The prompt stands a quarter up the whole screen, clear of any banner: it does not move when
    # the banner comes a few seconds in.
    prompt = obj("Prompt", [rect([0.5, 0.27], size=(1080, 400))], tap_prompt("TAP TO START", y=60))
    root, _, _, _ = screen("IntroSimple", "Menus.IntroSimple", {}, header + switches, outside=[prompt])
    return root


def intro():
    ids[0] = 0
    prompt_group = comp("Platform.CanvasGroup")
    prompt = obj("Tap To Hatch", [stretch(), prompt_group], tap_prompt("TAP TO HATCH"))
    button_image = comp("Platform.Image", color=[0, 0, 0, 0])
    button_obj = obj("Full Screen Button", [stretch(), button_image,
                                            comp("Platform.Button", targetGraphic=button_image["id"])],
                     active=False)
    root, menu, _, _ = screen("Intro", "Menus.Intro", {}, [button_obj, prompt])
    # The button calls ButtonHatch in the scene when bound; the prompt and button come from the show.
    menu.update({"fullScreenButton": button_obj["id"], "tapToHatch": prompt_group["id"]})
    return root


def tuto():
    ids[0] = 0
    card = comp("Platform.Rectangle", fillColor=[0, 0, 0, 0.45], raycastTarget=False)
    arrows, _ = shadowed("Arrows", "\u25c0   \u25b6", 100, (0, 100), (700, 130))
    title, _ = shadowed("Steer", "DRAG TO STEER", 84, (0, -10), (860, 120))
    hold, _ = text("Shoot", "hold your finger down to shoot", 48, (0, -115), (860, 70), (1, 0.9, 0.6, 1))
    # High on the screen, hung from its top (which no banner moves), clear of the settings above
    # and of the player's runner below.
    panel = obj("Card", [rect([0.5, 1], pos=(0, -480), size=(900, 360)), card], arrows + title + [hold])
    root, _, _, _ = screen("Tuto", "Menus.Tuto", {}, [panel])
    return root


def target_destroy_tuto():
    ids[0] = 0
    title, _ = shadowed("Title", "DESTROY THE TARGETS!", 80, (0, 420), (900, 130), (1, 0.85, 0.3, 1))
    hint, _ = text("Hint", "free the allies they guard", 60, (0, 310), (1000, 90))
    root, _, _, _ = screen("TargetDestroyTuto", "Menus.TargetDestroyTuto", {}, title + [hint])
    return root


def level_header(color):
    label, _ = shadowed("Level Label", "LEVEL", 90, (0, 640), (800, 120), color)
    number_objs, number = shadowed("Level Number", "1", 210, (0, 480), (800, 250), color)
    return label + number_objs, number


def win():
    ids[0] = 0
    header, number = level_header((1, 1, 1, 1))
    title, _ = shadowed("Title", "COMPLETE!", 150, (0, 250), (1060, 200), (1, 0.82, 0.25, 1))
    ring = comp("Platform.Ellipse", fillColor=[1, 0.62, 0.2, 1], outline=True, outlineColor=[1, 1, 1, 1],
                outlineWidth=14, raycastTarget=False)
    x_label, _ = text("X", "x", 90, (-120, -12), (100, 140))
    counter_label, counter = text("Counter", "0", 150, (40, 0), (240, 200))
    badge = obj("Multiplier", [rect(pos=(0, -120), size=(440, 440)), ring], [x_label, counter_label])
    caption, _ = text("Caption", "MULTIPLIER", 70, (0, -420), (900, 100), (1, 1, 1, 0.9))
    root, menu, _, _ = screen("Win", "Menus.Win", {}, header + title + [badge, caption],
                              panel=(0.05, 0.1, 0.2, 0.55))
    menu.update({"text": counter["id"], "levelNumberText": number["id"]})
    return root


def calls(*pairs):
    out = []
    for p in pairs:
        call = {"target": p[0], "method": p[1]}
        if len(p) > 2:
            call.update(p[2])
        out.append(call)
    return {"calls": out}


def skip_offer():
    """A rewarded offer to skip the level: SKIP THIS LEVEL plays a video (greyed while none can be
    watched; a countdown runs round it), NO THANKS shows up a second later. The offer object holds
    the yes/no logic and the skip itself."""
    offer_id = nid()
    yes_no = comp("BrelkTools.PlimoManager.Advertisements.RewardedButtons.ButtonYesNoRewarded",
                  noButtonDelay=1)
    skip = comp("Gravik.Games.RewardedSkipLevel", offerSeconds=3)
    # The yes button.
    yes_image = comp("Platform.Image", color=[0.2, 0.72, 0.35, 1])
    yes_button = comp("Platform.Button", targetGraphic=yes_image["id"],
                      colors={"disabledColor": [0.55, 0.55, 0.55, 0.8]})
    rewarded = comp("BrelkTools.PlimoManager.Advertisements.RewardedButtons.RewardedButtonSwitchSprite",
                    rewardedPlacement="SkipLevel", button=yes_button["id"], image=yes_image["id"],
                    autoProgression=True, autoProgressionDuration=3)
    yes_button["onClick"] = calls((rewarded["id"], "OnClick"))
    rewarded["OnClickBeforeRewarded"] = calls((yes_no["id"], "OnClickYesBeforeRewarded"))
    rewarded["OnClickAfterRewarded"] = calls((yes_no["id"], "OnClickYesAfterRewarded"))
    yes_no["OnYesBeforeRewarded"] = calls((skip["id"], "Watching"))
    yes_no["OnYesAfterRewarded"] = calls((skip["id"], "Rewarded"))
    yes_no["OnNo"] = calls((skip["id"], "Decline"), (offer_id, "SetActive", {"argument": "Bool", "bool": False}))
    yes_label, _ = text("Skip Label", "SKIP THIS LEVEL", 64, (30, 0), (620, 120))
    video_icon, _ = text("Video Icon", ">", 70, (-290, 0), (80, 120))
    countdown = comp("Platform.Image", color=[1, 1, 1, 0.35], imageType="Filled", fillMethod="Horizontal",
                     raycastTarget=False)
    countdown_obj = obj("Countdown", [rect([0, 0], [1, 0], pos=(0, 6), size=(0, 12), pivot=[0.5, 0]),
                                      countdown])
    rewarded["imageProgression"] = countdown["id"]
    yes = obj("Skip Button", [rect(pos=(0, -170), size=(720, 150)), yes_image, yes_button, rewarded],
              [countdown_obj, video_icon, yes_label])
    # The no button, held back for a second.
    no_group = comp("Platform.CanvasGroup")
    no_image = comp("Platform.Image", color=[0, 0, 0, 0.35])
    no_button = comp("Platform.Button", targetGraphic=no_image["id"], onClick=calls((yes_no["id"], "OnClickNo")))
    no_label, _ = text("No Label", "NO THANKS", 54, (0, 0), (480, 100), (1, 1, 1, 0.85))
    no = obj("No Button", [rect(pos=(0, -330), size=(480, 110)), no_image, no_button, no_group], [no_label])
    yes_no["noButtonCanvasGroup"] = no_group["id"]
    offer = {"id": offer_id, "name": "Skip Offer", "components": [stretch(), yes_no, skip],
             "children": [yes, no]}
    return offer


def fail():
    ids[0] = 0
    header, number = level_header((1, 1, 1, 1))
    title, _ = shadowed("Title", "FAILED", 170, (0, 200), (1060, 220), (1, 0.35, 0.3, 1))
    hint, _ = text("Hint", "your crowd was wiped out", 64, (0, 30), (1000, 100))
    offer = skip_offer()
    # TRY AGAIN reads as a button, and is one: a tap answers the offer with no and plays the level
    # again at once, as NO THANKS does.
    retry_label, _ = shadowed("Retry", "TRY AGAIN", 100, (0, 0), (1000, 150))
    retry_image = comp("Platform.Image", color=[1, 1, 1, 0])
    yes_no_id = offer["components"][1]["id"]
    retry_button = comp("Platform.Button", targetGraphic=retry_image["id"], onClick=calls((yes_no_id, "OnClickNo")))
    retry = [obj("Retry Button", [rect(pos=(0, -560), size=(640, 170)), retry_image, retry_button], retry_label)]
    root, menu, _, _ = screen("Fail", "Menus.Fail", {}, header + title + [hint, offer] + retry,
                              panel=(0.25, 0.02, 0.04, 0.6))
    # Each showing makes the offer again (a "no" put it away).
    menu["OnShowStartEvent"] = calls((offer["id"], "SetActive", {"argument": "Bool", "bool": True}))
    menu.update({"levelNumberText": number["id"]})
    return root


SCREENS = {"Background": background, "InGame": in_game, "IntroSimple": intro_simple, "Intro": intro,
           "Tuto": tuto, "TargetDestroyTuto": target_destroy_tuto, "Win": win, "Fail": fail}


LIST_FIELDS = {"Background": "background", "InGame": "inGame", "IntroSimple": "introSimple", "Intro": "intro",
               "Tuto": "tuto", "TargetDestroyTuto": "targetDestroyTuto", "Win": "win", "Fail": "fail"}


def preview(name):
    """A scene with a camera, a canvas, a menu manager listing the screen, and the screen shown at
    once. The screen's component gets an id on the prefab instance, which is how a scene's menu
    list points at a screen that comes from a prefab."""
    return {"objects": [
        {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
         "components": [{"type": "Platform.Camera", "fieldOfView": 60}]},
        {"id": 2, "name": "TouchInput",
         "components": [{"type": "BrelkTools.TouchInput.TouchInputHandler"}]},
        {"id": 3, "name": "Interface", "components": [
            {"type": "Platform.RectTransform"},
            {"type": "Platform.Canvas", "sortingOrder": 0},
            {"type": "Platform.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
             "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
            {"type": "Platform.GraphicRaycaster"},
            {"type": "BrelkTools.Menus.MenuManager", "menuList": {LIST_FIELDS[name]: 5}}],
         "children": [{"id": 4, "prefab": "prefabs/ui/%s.prefab.json" % name,
                       "components": [{"type": "Menus." + name, "id": 5, "showAtInit": True}]}]}]}


if __name__ == "__main__":
    for name, build in SCREENS.items():
        write("content/prefabs/ui/%s.prefab.json" % name, {"objects": [build()]})
        write("content/scenes/screens/%s.scene.json" % name, preview(name))
