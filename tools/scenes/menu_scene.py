#!/usr/bin/env python3
# Writes the hub (assets/scenes/MenuScene.json): the title, a tile for every
# area (the Play Zone's opens through its animator), the grown-ups' row of
# outside links behind the gate, the playing child's animal and the chooser of
# the others, and the gate itself:
#   python3 tools/scenes/menu_scene.py assets/scenes/MenuScene.json
from scene_kit import INK, bind, button, canvas, gate_card, image, obj, sprite, text, write_scene

# The hub's objects are found by path: the scene carries no ids.
CLICK = bind("Click", "AudioSource", "play")
TILE_RING = {"type": "UIOutline", "color": "#FFF4B3D9", "raycastTarget": False, "_outlineWidth": 5,
             "_cornerRadius": 26, "_cornerSegments": 6}
STRETCHED = {"anchorMin": [0, 0], "anchorMax": [1, 1]}


def rt(pos=None, size=None, **kw):
    """A rect transform with only the members given, in the loader's order."""
    c = {"type": "RectTransform"}
    if pos is not None:
        c["anchoredPosition"] = list(pos)
    c.update(kw)
    if size is not None:
        c["sizeDelta"] = list(size)
    return c


def tap(*bindings):
    return button(CLICK, *bindings)


def hub(op, arg=None):
    return bind("Hub", "ManuManager", op, arg)


# (name, position, size, picture, what a tap does). The Play Zone's tile is
# the hub's one animated tile: it plays its opening and then the transition.
BIG, SMALL = (320, 260), (220, 179)
TILES = [
    ("PlayZone", (-376, 95), BIG, "hub_playzone", hub("AnimationNumber", "PlayZone")),
    ("PlayHouse", (-376, -181), BIG, "hub_playhouse", hub("PlayGameHome")),
    ("AirHockey", (-66, 136), SMALL, "hub_airhockey", hub("AirHockey")),
    ("BasketBall", (170, 136), SMALL, "hub_basketball", hub("BasketBall")),
    ("Bowling", (406, 136), SMALL, "hub_bowling", hub("Bowling")),
    ("Football", (-66, -60), SMALL, "hub_football", hub("Football")),
    ("Painting", (170, -60), SMALL, "hub_paint", hub("Paintinghome")),
    ("Dart", (406, -60), SMALL, "hub_dart", hub("Dart")),
    ("Cartoons", (-66, -256), SMALL, "hub_cartoon", hub("CartoonHome")),
    ("MathQuiz", (170, -256), SMALL, "hub_math", hub("MathQuizgame")),
    ("Gallery", (406, -256), SMALL, "hub_gallery", hub("gallery")),
]

OPENING = {"type": "Animator", "defaultState": "Idle", "states": [
    {"name": "Idle", "length": 1, "loop": True},
    {"name": "Open", "length": 0.35, "next": "Idle",
     "events": [{"time": 0.35, "target": "Hub", "component": "SceneAnimatorevent", "op": "SceneTransition"}],
     "tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.15, "value": [1.1, 1.1, 1]},
                                                     {"time": 0.35, "value": [1, 1, 1]}]}]}],
    "transitions": [{"from": "", "trigger": "PlayZone", "to": "Open"}]}

# The grown-ups' row, each behind the gate: (name, x, picture, label, what it opens).
LINKS = [("Photos", 380, "link_photo", "Photos", "GotoInstagram"),
         ("Videos", 436, "link_video", "Videos", "GotoYoutube"),
         ("Mail", 492, "link_mail", "Mail", "contactus"),
         ("Apps", 548, "link_store", "Apps", "gotoandroid")]
CHOICE_X = [-70, 80, 230]


def tile(name, pos, size, picture, opens):
    components = [rt(pos, size), image(picture), tap(opens)]
    kw = {}
    if name == "PlayZone":
        components.append(OPENING)
        kw["tag"] = "Animator"
    ring = obj("Ring", [rt(size=(-14, -14), **STRETCHED), TILE_RING, {"type": "NotesUIOutline"}])
    return obj(name, components, [ring], **kw)


def links():
    out = []
    for k, (name, x, picture, label, opens) in enumerate(LINKS):
        components = [rt((x, 328), (48, 48)), image(picture),
                      tap(bind("Hub", "ParentalGate", "Ask", opens))]
        if k == 0:
            # Where no link can open (kiosk), the whole row goes.
            hidden = [n for entry in LINKS for n in (entry[0], entry[0] + "Label")][1:]
            components.insert(1, {"type": "OutsideLinkOnly", "alsoHide": hidden})
        out.append(obj(name, components))
        out.append(obj(name + "Label", [rt((x, 295), (56, 16)), text(label, 13, INK)]))
    return out


def children():
    chooser = bind("Canvas/Child", "ChildChooser", "Open")
    badge = obj("Child", [
        rt((230, 300), (96, 96)), image(preserveAspect=True), tap(chooser),
        {"type": "ChildChooser", "badge": "Canvas/Child", "panel": "Canvas/Children",
         "choices": ["Canvas/Children/Choice%d/Animal" % k for k in range(len(CHOICE_X))]}])
    choices = [obj("Choice%d" % k, [rt((x, 190), (130, 130)), image("panel_white", color="#FFFFFFF0"),
                                    tap(bind("Canvas/Child", "ChildChooser", "Choose", k))],
                   [obj("Animal", [rt(size=(110, 110)), image(preserveAspect=True, raycast=False)])])
               for k, x in enumerate(CHOICE_X)]
    others = obj("Children", [rt(size=(0, 0), **STRETCHED), image(color="#1A2A4A80"),
                              button(bind("Canvas/Child", "ChildChooser", "Close"))], choices, active=False)
    return [badge, others]


def gate():
    card = gate_card(tap, "Hub", "#8AC926")
    return obj("Gate", [rt(size=(0, 0), **STRETCHED), image(color="#2B2D42B3")], [card], active=False)


def balloons():
    float_ = {"type": "Animator", "states": [{"name": "Float", "length": 4, "loop": True, "tracks": [
        {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0.06, 0]},
                                                {"time": 4, "value": [0, 0, 0]}]}]}]}
    kids = [obj(name, [sprite("balloon_" + name.lower(), 5)], layer=10, pos=pos, scale=(0.33, 0.33, 1))
            for name, pos in [("Red", (-0.62, 3.0)), ("Yellow", (-0.05, 2.94)), ("Teal", (0.52, 3.02))]]
    return obj("Balloons", [float_], kids, layer=10)


def scene():
    ads = {"type": "AdsManagering", "bannerKimligi": "playnest/banner/main",
           "interstitialKimligi": "playnest/interstitial/main", "rewardedVideoKimligi": "playnest/rewarded/main",
           "testModu": False, "cocuklaraYonelikReklamGoster": True, "bannerPozisyonu": "Bottom"}
    lock = {"type": "ParentalGate", "panel": "Canvas/Gate", "question": "Canvas/Gate/Card/Question",
            "entry": "Canvas/Gate/Card/Entry", "target": "Hub", "targetComponent": "ManuManager"}
    objects = [
        obj("Main Camera", [{"type": "Camera", "orthographicSize": 3.6, "backgroundColor": "#A9E4F5"}], tag="MainCamera",
            pos=(0, 0, -10)),
        obj("Background", [sprite("bg_hub", -10)]),
        balloons(),
        obj("Hub", [{"type": "ManuManager"}, {"type": "SceneAnimatorevent"}, lock]),
        obj("Ads", [ads]),
        obj("Launch", [{"type": "SceneController"}, {"type": "AudioSource", "playOnAwake": False},
                       {"type": "Guide", "clips": ["hub_welcome"], "atStart": [0]}]),
        obj("Push", [{"type": "PushMessageManager"}]),
        obj("Music", [{"type": "AudioSource", "clip": "music_loop", "loop": True, "volume": 0.3}]),
        obj("Click", [{"type": "AudioSource", "clip": "fx_click", "playOnAwake": False, "volume": 0.8}]),
    ]
    title = obj("Title", [rt((-376, 300), (440, 110)), image("banner_purple", raycast=False)],
                [obj("Label", [rt((0, -4), (420, 90)), text("playnest", 60)])])
    ui = [title] + [tile(*t) for t in TILES] + links() + children() + [gate()]
    return objects + [obj("Canvas", [canvas(), {"type": "RectTransform"}], ui)]


if __name__ == "__main__":
    write_scene(scene())
