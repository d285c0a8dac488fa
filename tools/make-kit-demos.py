#!/usr/bin/env python3
"""Writes the two showcase scenes of the interface kit on the 1080x1920 reference canvas:
content/scenes/KitDemo.scene.json (animated buttons, a switch, a dropdown, tabs, pulses, a slot
machine and the reward fly-outs), content/scenes/JoystickDemo.scene.json (a runner walked by the
virtual joystick, a ball rolled by its direction) and content/scenes/InputDemo.scene.json (what the
touch manager knows of each finger), plus the switch's two sprites in content/sprites/.
Run from the repository root: python3 tools/make-kit-demos.py"""
import json
import os
import struct
import zlib

CENTER = [0.5, 0.5]
ids = [0]

BACK = [0.1, 0.12, 0.2, 1]
PANEL = [0.17, 0.2, 0.32, 1]
ORANGE = [0.98, 0.45, 0.22, 1]
GOLD = [1, 0.8, 0.2, 1]
WHITE = [1, 1, 1, 1]


def nid():
    ids[0] += 1
    return ids[0]


def rect(anchor_min=CENTER, anchor_max=None, pos=(0, 0), size=(0, 0), pivot=CENTER):
    return {"type": "Platform.RectTransform", "id": nid(), "anchorMin": list(anchor_min),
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


def calls(*pairs):
    out = []
    for p in pairs:
        call = {"target": p[0], "method": p[1]}
        if len(p) > 2:
            call.update(p[2])
        out.append(call)
    return {"calls": out}


def text(name, value, size, pos, box, color=WHITE, anchor=CENTER):
    t = comp("Platform.Text", text=value, fontSize=size, color=list(color), alignment="MiddleCenter",
             raycastTarget=False)
    return obj(name, [rect(anchor, pos=pos, size=box), t]), t


def box(name, pos, size, fill, shape="Platform.Rectangle", children=(), outline=None, raycast=False):
    fields = {"fillColor": list(fill), "raycastTarget": raycast}
    if outline:
        fields.update(outline=True, outlineColor=list(outline), outlineWidth=8)
    g = comp(shape, **fields)
    r = rect(pos=pos, size=size)
    return obj(name, [r, g], children), r, g


def camera_and_canvas(name, children, extra_objects=()):
    canvas = obj(name, [
        {"type": "Platform.RectTransform"},
        {"type": "Platform.Canvas", "sortingOrder": 0},
        {"type": "Platform.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "screenMatchMode": "Expand"},
        {"type": "Platform.GraphicRaycaster"}], children)
    return list(extra_objects) + [canvas]


def animated_button(name, label, pos, fill, on_click=None, interactable=True):
    """A hit area with a button, a canvas group and the animation; the icon child is what moves."""
    label_obj, _ = text(name + " Label", label, 64, (0, 0), (300, 130))
    icon, icon_rect, _ = box(name + " Icon", (0, 0), (280, 130), fill, children=[label_obj], outline=WHITE)
    icon_transform = comp("Platform.Transform")
    icon["components"].append(icon_transform)
    hit = comp("Platform.Image", color=[1, 1, 1, 0])
    button = comp("Platform.Button", interactable=interactable, targetGraphic=hit["id"],
                  colors={"disabledColor": [1, 1, 1, 0]})
    if on_click:
        button["onClick"] = calls(*on_click)
    group = comp("Platform.CanvasGroup")
    anim = comp("ButtonDoAnimation", button=button["id"], canvasGroup=group["id"],
                iconTransform=icon_transform["id"])
    root = obj(name, [rect(pos=pos, size=(300, 150)), hit, button, group, anim], [icon])
    return root, button


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def switch_sprite(path, on):
    """A rounded pill with its knob: green with the knob right when on, grey with it left when off."""
    w, h = 128, 64
    track = (70, 200, 110) if on else (110, 116, 130)
    knob_x = w - h / 2 if on else h / 2

    def pixel(x, y):
        cx = min(max(x + 0.5, h / 2), w - h / 2)
        inside = (x + 0.5 - cx) ** 2 + (y + 0.5 - h / 2) ** 2 <= (h / 2 - 1) ** 2
        if not inside:
            return (0, 0, 0, 0)
        if (x + 0.5 - knob_x) ** 2 + (y + 0.5 - h / 2) ** 2 <= (h / 2 - 7) ** 2:
            return (255, 255, 255, 255)
        return track + (255,)
    png(path, w, h, pixel)


def kit_demo():
    ids[0] = 0
    background = obj("Background", [stretch(), comp("Platform.Image", color=BACK, raycastTarget=False)])

    # The reel first: the plates drawn after it hide the items outside its window.
    item_label, _ = text("Item Label", "?", 80, (0, 0), (360, 200), [0.15, 0.15, 0.22, 1])
    item_rect = rect([0.5, 1], pos=(0, 0), size=(360, 200), pivot=[0.5, 1])
    item_shape = comp("Platform.Rectangle", fillColor=[0.96, 0.93, 0.85, 1], outline=True,
                      outlineColor=[0.8, 0.75, 0.6, 1], outlineWidth=6, raycastTarget=False)
    item = comp("BrelkTools.Menus.Foundations.SlotMachineItem", rectTransform=item_rect["id"])
    item_obj = obj("Item", [item_rect, item_shape, item], [item_label])
    reel_rect = rect([0.5, 1], pos=(0, 0), size=(360, 200), pivot=[0.5, 1])
    reel = obj("Reel", [reel_rect], [item_obj])
    window_rect = rect(pos=(0, -560), size=(360, 200))
    machine = comp("BrelkTools.Menus.Foundations.SlotMachine", rectTransform=window_rect["id"],
                   movingRectTransform=reel_rect["id"], item=item["id"])
    window = obj("Slot Machine", [window_rect, machine], [reel])
    plate_top, _, _ = box("Plate Top", (0, -355), (1080, 210), BACK)
    # Down past the bottom of the tallest screen (a 9:20 phone shows 1200 units below the centre).
    plate_bottom, _, _ = box("Plate Bottom", (0, -1410), (1080, 1500), BACK)
    frame, _, _ = box("Frame", (0, -560), (400, 240), [0, 0, 0, 0], outline=GOLD)
    frame["components"][1]["fill"] = False

    title, _ = text("Title", "INTERFACE KIT", 84, (-120, 840), (780, 120))
    counter_icon, _, _ = box("Coin Icon", (330, 840), (80, 80), GOLD, shape="Platform.Ellipse",
                             outline=[0.85, 0.55, 0.1, 1])
    counter_text_obj, counter_text = text("Coins", "0", 72, (440, 840), (200, 110), GOLD)

    demo = comp("Menus.KitDemo", slotMachine=machine["id"], coinsText=counter_text["id"])
    collect_button, _ = animated_button("Collect Button", "COLLECT", (-340, 640), ORANGE,
                                        [(demo["id"], "PlayCollect")])
    spin_button, _ = animated_button("Spin Button", "SPIN", (0, 640), [0.3, 0.7, 0.95, 1],
                                     [(demo["id"], "SpinOrStop")])
    locked_button, _ = animated_button("Locked Button", "LOCKED", (340, 640), [0.5, 0.5, 0.55, 1],
                                       interactable=False)
    demo["collectFrom"] = collect_button["components"][0]["id"]
    demo["collectTo"] = counter_icon["components"][0]["id"]

    # The pulses, shown or hidden by the switch.
    heart_pulse_target = comp("Platform.Transform")
    heart_group = comp("Platform.CanvasGroup")
    heart, _, _ = box("Heart", (-250, -250), (130, 130), [0.95, 0.3, 0.4, 1], shape="Platform.Ellipse",
                      outline=WHITE)
    heart["components"] += [heart_pulse_target, heart_group,
                            comp("BrelkTools.Menus.Foundations.Pulse", frequency=1, fadeDelta=0.5, scaleDelta=0.25,
                                 canvasGroup=heart_group["id"], transform=heart_pulse_target["id"])]
    star_target = comp("Platform.Transform")
    star_group = comp("Platform.CanvasGroup")
    star, _, _ = box("Star", (250, -250), (120, 120), GOLD, outline=WHITE)
    star["components"] += [star_target, star_group,
                           comp("BrelkTools.Menus.Foundations.PulseRotation", frequency=1.2, fadeDelta=0.2,
                                scaleDelta=0.15, rotationDelta=20, canvasGroup=star_group["id"],
                                transform=star_target["id"], randomStart=True)]
    pulses_label, _ = text("Pulses Label", "PULSE", 48, (0, -250), (300, 80), [1, 1, 1, 0.8])
    pulses = obj("Pulses", [rect(size=(1080, 200))], [heart, star, pulses_label])

    # The switch: its click flips it, its event shows or hides the pulses.
    switch_image = comp("Platform.Image", sprite="SwitchOn", preserveAspect=True)
    switch = comp("BrelkTools.Menus.Foundations.ButtonSwitch", state=True, image=switch_image["id"],
                  spriteFalse="SwitchOff", spriteTrue="SwitchOn",
                  OnSwitch=calls((pulses["id"], "SetActive")))
    switch_button = comp("Platform.Button", onClick=calls((switch["id"], "Switch")))
    switch_label, _ = text("Switch Label", "PULSES", 52, (-330, 420), (260, 90))
    switch_obj = obj("Switch", [rect(pos=(-150, 420), size=(180, 90)), switch_image, switch_button, switch])

    # Tabs: three buttons over one page each.
    tab_colors = [("RED", [0.9, 0.3, 0.3, 1]), ("GREEN", [0.3, 0.75, 0.4, 1]), ("BLUE", [0.3, 0.5, 0.95, 1])]
    tab_objects, pages, tabs = [], [], []
    for i, (name, color) in enumerate(tab_colors):
        label, _ = text(name + " Tab Label", name, 52, (0, 0), (280, 100))
        graphic = comp("Platform.Rectangle", fillColor=list(color), outline=True, outlineColor=WHITE,
                       outlineWidth=6)
        tab_button = comp("Platform.Button", targetGraphic=graphic["id"],
                          colors={"disabledColor": [1, 1, 1, 1], "normalColor": [0.75, 0.75, 0.75, 1],
                                  "highlightedColor": [0.85, 0.85, 0.85, 1]})
        tab_objects.append(obj(name + " Tab", [rect(pos=(-320 + 320 * i, 200), size=(300, 100)), graphic,
                                               tab_button], [label]))
        page_label, _ = text(name + " Page Label", "PAGE " + name, 80, (0, 0), (860, 160))
        page, _, _ = box(name + " Page", (0, 30), (940, 220), [c * 0.55 for c in color[:3]] + [1],
                         children=[page_label], outline=list(color))
        pages.append(page)
        tabs.append({"button": tab_button["id"], "content": page["id"]})
    tab_view = obj("Tabs", [rect(size=(1080, 400)), comp("BrelkTools.MenuFoundations.TabView", tabs=tabs)],
                   tab_objects + pages)

    # The dropdown last but the fly-outs: its list opens over the tabs.
    items = []
    for i, name in enumerate(["EASY", "NORMAL", "HARD"]):
        label, _ = text(name + " Label", name, 48, (0, 0), (300, 90))
        entry, _, _ = box(name, (250, 325 - 95 * i), (320, 90), PANEL, children=[label], outline=[0.5, 0.55, 0.8, 1])
        items.append(entry)
    dropdown = comp("BrelkTools.Menus.Foundations.EasyDropdown", items=[o["id"] for o in items])
    more_label, _ = text("More Label", "LEVEL  v", 52, (0, 0), (320, 100))
    more_graphic = comp("Platform.Rectangle", fillColor=PANEL, outline=True, outlineColor=[0.5, 0.55, 0.8, 1],
                        outlineWidth=6)
    more = obj("Dropdown Button", [rect(pos=(250, 420), size=(320, 100)), more_graphic,
                                   comp("Platform.Button", targetGraphic=more_graphic["id"],
                                        onClick=calls((dropdown["id"], "ButtonSwitch")))], [more_label])
    dropdown_obj = obj("Dropdown", [rect(size=(1080, 400)), dropdown], [more] + items)

    hint, _ = text("Hint", "SPIN starts the reel, a second tap stops it", 44, (0, -760), (1000, 80),
                   [1, 1, 1, 0.75])

    # The fly-out templates, hidden once they start.
    bill_group = comp("Platform.CanvasGroup")
    bill_rect = rect(size=(70, 40))
    bill = obj("Bill", [bill_rect, comp("Platform.Rectangle", fillColor=[0.35, 0.8, 0.45, 1], outline=True,
                                        outlineColor=[0.9, 1, 0.9, 1], outlineWidth=5, raycastTarget=False),
                        bill_group, comp("BrelkTools.Menus.Foundations.Collectable", rectTransform=bill_rect["id"],
                                         canvasGroup=bill_group["id"])])
    collect = comp("BrelkTools.Menus.Foundations.Collect")
    collect_obj = obj("Collect", [rect(), collect])
    coin_group = comp("Platform.CanvasGroup")
    coin_rect = rect(size=(90, 90))
    coin = obj("Coin", [coin_rect, comp("Platform.Ellipse", fillColor=GOLD, outline=True,
                                        outlineColor=[0.85, 0.55, 0.1, 1], outlineWidth=8, raycastTarget=False),
                        coin_group, comp("BrelkTools.MenuFoundations.CollectableSimple",
                                         canvasGroup=coin_group["id"], rectTransform=coin_rect["id"])])
    collect["collectable"] = bill["components"][-1]["id"]
    demo["collect"] = collect["id"]
    demo["coin"] = coin["components"][-1]["id"]
    driver = obj("Kit Demo", [rect(), demo])

    children = [background, window, plate_top, plate_bottom, frame, title, counter_icon, counter_text_obj,
                collect_button, spin_button, locked_button, pulses, switch_label, switch_obj, tab_view, hint,
                dropdown_obj, bill, coin, collect_obj, driver]
    camera = obj("Main Camera", [{"type": "Platform.QuitOnBackKey"}, {"type": "Platform.Camera", "fieldOfView": 60}])
    camera["tag"] = "MainCamera"
    return {"objects": camera_and_canvas("Interface", children, [camera])}


def joystick_demo():
    ids[0] = 0
    camera = obj("Main Camera", [{"type": "Platform.QuitOnBackKey"}, {"type": "Platform.Camera", "fieldOfView": 55}])
    camera.update(tag="MainCamera", position=[0, 16, -12], rotation=[53, 0, 0])
    sun = obj("Sun", [{"type": "Platform.Light", "color": [1, 0.97, 0.9, 1], "intensity": 0.9}])
    sun.update(position=[0, 10, 0], rotation=[50, 40, 0])
    ground = obj("Ground", [{"type": "Platform.MeshRenderer", "mesh": "Plane",
                             "materials": ["materials/ShowcaseGround.json"]}])
    ground.update(position=[0, 0, 0], scale=[1, 1, 1])
    posts = []
    for i, (x, z) in enumerate([(-4.6, -4.6), (4.6, -4.6), (-4.6, 4.6), (4.6, 4.6)]):
        post = obj("Post %d" % i, [{"type": "Platform.MeshRenderer", "mesh": "Box",
                                   "materials": ["materials/ShowcaseObstacle.json"]}])
        post.update(position=[x, 0.5, z], scale=[0.5, 1, 0.5])
        posts.append(post)
    runner = obj("Runner", [{"type": "Platform.MeshRenderer", "mesh": "Capsule",
                             "materials": ["materials/ShowcaseRunner.json"]}],
                 [dict(obj("Nose", [{"type": "Platform.MeshRenderer", "mesh": "Box",
                                     "materials": ["materials/ShowcaseGun.json"]}]),
                       position=[0, 0.35, 0.45], scale=[0.25, 0.25, 0.4])])
    runner.update(position=[0, 1, 0])
    runner_transform = comp("Platform.Transform")
    runner["components"].append(runner_transform)
    touch = obj("TouchInput", [{"type": "BrelkTools.TouchInput.TouchInputHandler", "autoEnabledOnStart": True}])
    # A ball rolled by the stick's direction alone (one unit a second at any deflection).
    ball_controler = comp("BrelkTools.VirtualJoysticks.BallControler", movementFactor=1)
    ball = obj("Ball", [{"type": "Platform.MeshRenderer", "mesh": "Sphere",
                         "materials": ["materials/ShowcaseGun.json"]}, ball_controler])
    ball.update(position=[2, 0.4, 0], scale=[0.8, 0.8, 0.8])

    # The stick rests at the bottom centre; its look is the default skin (ring and knob).
    skin_group = comp("Platform.CanvasGroup")
    root_rect = rect([0.5, 0], pos=(0, 420), size=(10, 10))
    center_rect = rect([0.5, 0], pos=(0, 420))
    stick_rect = rect([0.5, 0], pos=(0, 420))
    center = obj("Base", [center_rect, comp("Platform.Ellipse", fillColor=[1, 1, 1, 0.18], outline=True,
                                            outlineColor=[1, 1, 1, 0.8], outlineWidth=8, raycastTarget=False)])
    stick = obj("Knob", [stick_rect, comp("Platform.Ellipse", fillColor=[1, 1, 1, 0.85], outline=True,
                                          outlineColor=ORANGE, outlineWidth=8, raycastTarget=False)])
    skin = comp("BrelkTools.VirtualJoysticks.Skins.Default", mainCanvasGroup=skin_group["id"],
                rootRectTransfrom=root_rect["id"], centerRectTransfrom=center_rect["id"],
                stickRectTransfrom=stick_rect["id"], limitType="Center")
    skin_obj = obj("Skin", [stretch(), skin_group, skin], [obj("Rest", [root_rect]), center, stick])
    joystick = comp("BrelkTools.VirtualJoysticks.VirtualJoystick", joystickType="Fixed", movementRadius=1.2,
                    fixedExtraRadius=1.5)
    joystick_obj = obj("Joystick", [stretch(), joystick], [skin_obj])

    mode_text_obj, mode_text = text("Mode", "FIXED", 64, (0, -170), (900, 100), GOLD, anchor=[0.5, 1])
    demo = comp("Gravik.JoystickDemo", joystick=joystick["id"], target=runner_transform["id"],
                modeText=mode_text["id"], speed=3, arenaHalfSize=4)
    ball_controler["virtualJoystick"] = joystick["id"]
    mode_label, _ = text("Mode Button Label", "MODE", 56, (0, 0), (300, 110))
    mode_graphic = comp("Platform.Rectangle", fillColor=PANEL, outline=True, outlineColor=WHITE, outlineWidth=6)
    mode_button = obj("Mode Button", [rect([0.5, 1], pos=(0, -300), size=(300, 110)), mode_graphic,
                                      comp("Platform.Button", targetGraphic=mode_graphic["id"],
                                           onClick=calls((demo["id"], "NextMode")))], [mode_label])
    title, _ = text("Title", "VIRTUAL JOYSTICK", 80, (0, -80), (1000, 120), anchor=[0.5, 1])
    hint, _ = text("Hint", "drag the stick to walk", 46, (0, 150), (1000, 80), [1, 1, 1, 0.8], anchor=[0.5, 0])
    driver = obj("Joystick Demo", [rect(), demo])
    objects = [camera, sun, ground] + posts + [runner, ball, touch]
    return {"objects": camera_and_canvas("Interface", [title, mode_text_obj, mode_button, hint, joystick_obj,
                                                       driver], objects)}


def input_demo():
    """Every finger gets a panel with what the touch manager knows of it; taps leave a marker."""
    ids[0] = 0
    camera = obj("Main Camera", [{"type": "Platform.QuitOnBackKey"}, {"type": "Platform.Camera", "fieldOfView": 60, "clearFlags": "SolidColor",
                                  "backgroundColor": BACK}])
    camera["tag"] = "MainCamera"
    # Up to five fingers at once, each with its own panel.
    touch = obj("TouchInput", [{"type": "BrelkTools.TouchInput.TouchInputHandler", "autoEnabledOnStart": True,
                                "Settings": "input/InputDemoTouch.json"}])
    title, _ = text("Title", "TOUCH INPUT", 80, (0, -80), (1000, 120), anchor=[0.5, 1])
    hint, _ = text("Hint", "touch, hold, drag and tap anywhere", 46, (0, 150), (1000, 80), [1, 1, 1, 0.8],
                   anchor=[0.5, 0])
    # Over the interface: a plate that reports as interface under a finger.
    plate, _, _ = box("Interface Plate", (0, -500), (700, 220), PANEL, outline=WHITE, raycast=True)
    plate_label, _ = text("Interface Plate Label", "OVER THE INTERFACE", 48, (0, -500), (700, 100))
    info_text = comp("Platform.Text", text="", fontSize=40, color=list(WHITE), alignment="MiddleLeft",
                     raycastTarget=False)
    info = obj("Finger Panel", [rect(pos=(0, 0), size=(420, 230), pivot=[0, 0]),
                                comp("Platform.Rectangle", fillColor=[0, 0, 0, 0.6], outline=True,
                                     outlineColor=list(GOLD), outlineWidth=6, raycastTarget=False)],
               [obj("Finger Panel Text", [rect([0, 0], [1, 1], pos=(20, 0), size=(-40, 0)), info_text])])
    marker = obj("Tap Marker", [rect(size=(120, 120)),
                                comp("Platform.Ellipse", fillColor=list(ORANGE), raycastTarget=False)])
    layer = obj("Fingers", [stretch()], [info, marker])
    example = comp("BrelkTools.TouchInput.InputExample", infoPanel=info["id"], tapMarker=marker["id"])
    driver = obj("Input Example", [rect(), example])
    return {"objects": camera_and_canvas("Interface", [title, hint, plate, plate_label, layer, driver],
                                         [camera, touch])}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    out = os.environ.get("KIT_DEMO_OUT", "content")
    write(os.path.join(out, "scenes/KitDemo.scene.json"), kit_demo())
    write(os.path.join(out, "scenes/JoystickDemo.scene.json"), joystick_demo())
    write(os.path.join(out, "scenes/InputDemo.scene.json"), input_demo())
    switch_sprite(os.path.join(out, "sprites/SwitchOn.png"), True)
    switch_sprite(os.path.join(out, "sprites/SwitchOff.png"), False)
