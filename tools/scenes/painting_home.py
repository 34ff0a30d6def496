#!/usr/bin/env python3
# Writes the painting room (assets/scenes/PaintingHome.json): a menu of three
# activities (finger painting, colouring pages, scratch cards), each on its own
# panel with a Home button back to the hub:
#   python3 tools/scenes/painting_home.py assets/scenes/PaintingHome.json
from scene_kit import (INK, bind, button, canvas, centred, image, obj, r, rect, sprite, stretched, text,
                       write_scene)

# The camera shows 10 units over 720 reference pixels.
UNIT = 72.0
# Where the pictures sit on screen (reference pixels from the centre): clear
# of the button columns at the sides and the colour row at the bottom.
PICTURE_AT = (-20, 50)
PAINT_COLOURS = [("red", "#FF595E"), ("orange", "#FF924C"), ("yellow", "#FFCA3A"), ("green", "#3DBB6B"),
                 ("blue", "#3A86FF"), ("purple", "#9B5DE5"), ("pink", "#FF70A6"), ("brown", "#A0673C"),
                 ("black", "#33313B")]
BRUSH_RADII = [8, 18, 36]  # canvas pixels: small, medium, large
STAMPS = ["animal_cat", "animal_dog", "animal_duck", "shape_star"]
PAGES = ["house", "flower", "fish", "car", "rocket", "butterfly"]
CARDS = [("animal_lion", 1), ("animal_frog", 2), ("animal_penguin", 3), ("animal_elephant", 4), ("animal_owl", 1),
         ("animal_turtle", 2)]
BUTTON = 120  # side of a round button, larger than the hub's smallest target
SWATCH = 100

ACTIVITIES = [("paint", "paint_paint"), ("colour", "paint_colour"), ("scratch", "paint_scratch")]


def world_at(screen):
    return (r(screen[0] / UNIT), r(screen[1] / UNIT))


def voice_source(name, id_, clip):
    return obj(name, [{"type": "AudioSource", "clip": clip, "playOnAwake": False}], id=id_)


def round_button(name, pos, picture, *bindings, size=BUTTON, id_=None):
    kw = {"id": id_} if id_ else {}
    return obj(name, [rect(pos, (size, size)), image(picture, preserveAspect=True), button(*bindings)], **kw)


def marker(name, id_, choices, size, start=0):
    """A ring over the chosen one of `choices` (button ids); each binds Mark with its index."""
    return obj(name, [rect((0, 0), (size + 22, size + 22)), image("paint_choice_ring", False),
                      {"type": "ChoiceMarker", "choices": ["#" + c for c in choices], "marker": "#" + id_,
                       "startAt": start}], id=id_)


def mark(id_, k):
    return bind("#" + id_, "ChoiceMarker", "Mark", k)


def home_and_back(prefix):
    return [round_button(prefix + "Home", (-560, 290), "button_home", bind("#room", "PaintingRoom", "GoHome")),
            round_button(prefix + "Back", (-560, 160), "button_back", bind("#room", "PaintingRoom", "ShowMenu"))]


def colour_row(target, component, prefix):
    row, ids = [], []
    for k, (name, _) in enumerate(PAINT_COLOURS):
        ids.append("%sswatch%d" % (prefix, k))
        row.append(round_button("Colour %s" % name.title(), (-380 + k * 108, -290), "swatch_" + name,
                                bind(target, component, "SetColor", k), mark(prefix + "colourmark", k), size=SWATCH,
                                id_=ids[-1]))
    return row + [marker("Colour Mark", prefix + "colourmark", ids, SWATCH)]


def backdrop(picture):
    """The room behind an activity, in the world so the pictures draw over it."""
    return obj("Backdrop", [sprite(picture, -10)], scale=1.42)


# After a while without a touch a hand glides between two points of an
# activity (world units) to show the gesture; its fingertip leads.
def hand(name, start, end):
    prefix = name.replace(" ", "").lower()
    return [obj(name + " Hand Start", [], id=prefix + "handfrom", pos=start),
            obj(name + " Hand End", [], id=prefix + "handto", pos=end),
            obj(name + " Hand", [sprite("guide_hand", 20),
                                 {"type": "IdleHand", "from": ["#%shandfrom" % prefix], "to": ["#%shandto" % prefix],
                                  "offset": [0.16, -0.74, 0]}], scale=0.8)]


def ui(name, children, order=1):
    return obj(name, [canvas(sortingOrder=order), {"type": "RectTransform"}], children)


objects = [
    obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#FFF4E0"}],
        id="cam", tag="MainCamera", pos=(0, 0, -10)),
    voice_source("Voice", "voice", "paint_menu"),
    voice_source("Cheer", "cheer", "fx_cheer"),
    voice_source("Fill Sound", "fillsound", "fx_paint_fill"),
    voice_source("Ask Clear Voice", "askclear", "paint_clear_ask"),
    voice_source("Saved Voice", "saved", "paint_saved"),
    voice_source("Saved Sound", "savedsound", "fx_paint_saved"),
    voice_source("Not Saved Voice", "notsaved", "paint_not_saved"),
    obj("Room", [{"type": "PaintingRoom", "menu": "#menu", "activities": ["#" + a for a, _ in ACTIVITIES],
                  "voice": "#voice", "menuVoice": "paint_menu", "activityVoices": [v for _, v in ACTIVITIES]}],
        id="room"),
]

# ---- the room's menu ----
tiles = [obj("Tile %s" % a.title(), [rect((-380 + 380 * k, -20), (320, 260)), image("paint_tile_" + a),
                                      button(bind("#room", "PaintingRoom", "Open", k))], id="tile" + a)
         for k, (a, _) in enumerate(ACTIVITIES)]
# The menu's hand rests below the tiles and points at the first.
tiles += [obj("Hand Start", [rect((-200, -260), (10, 10))], id="menuhandfrom"),
          obj("Hand", [rect((-200, -260), (96, 120)), image("guide_hand", False),
                       {"type": "IdleHand", "from": ["#menuhandfrom"], "to": ["#tilepaint"], "offset": [12, -55, 0]}])]
objects.append(obj("Menu", [canvas(), {"type": "RectTransform"}], [
    obj("Backdrop", [stretched(), image("bg_garden", False)]),
    obj("Title", [rect((60, 270), (520, 110)), image("banner_purple", False)],
        [obj("Label", [rect((0, -4), (500, 90)), text("Painting", 60)])]),
    round_button("Home", (-560, 290), "button_home", bind("#room", "PaintingRoom", "GoHome")),
] + tiles, id="menu"))

# ---- finger painting ----
saved = [bind("#saved", "AudioSource", "play"), bind("#savedsound", "AudioSource", "play")]


def saved_sign(prefix):
    """A little framed picture that pops up and flies to Home, the way to the gallery, after a save."""
    return obj("Saved Sign", [{"type": "SavedSign", "sign": "#%ssavedpicture" % prefix, "flyTo": [-560, 290]}], [
        obj("Saved Picture", [rect((0, 40), (220, 180)), image("paint_saved_picture", False)],
            id=prefix + "savedpicture")], id=prefix + "savedsign")
paint_canvas = {"type": "PaintCanvas", "canvasWidth": 950, "canvasHeight": 650, "pixelsPerUnit": 90,
                "paperColor": "#FFFFFF", "colors": [c for _, c in PAINT_COLOURS], "brushSizes": BRUSH_RADII,
                "stamps": STAMPS, "stampSize": 170, "undoSteps": 10, "keepPaintings": 30,
                "clearDialog": "#cleardialog", "onSaved": saved + [bind("#paintsavedsign", "SavedSign", "Show")],
                "onSaveFailed": [bind("#notsaved", "AudioSource", "play")]}
tools_column = [
    round_button("Undo", (-560, 30), "paint_button_undo", bind("#board", "PaintCanvas", "Undo")),
    round_button("Clear", (-560, -100), "paint_button_bin", bind("#board", "PaintCanvas", "AskClear"),
                 bind("#askclear", "AudioSource", "play")),
    round_button("Save", (-560, -230), "paint_button_save", bind("#board", "PaintCanvas", "Save")),
]
# The brushes, the eraser and the stamps are one choice: the ring shows which is in the hand.
tool_ids = []
for k, size in enumerate(["small", "medium", "large"]):
    tool_ids.append("painttool%d" % len(tool_ids))
    tools_column.append(round_button("Brush %s" % size.title(), (440, 290 - 120 * k), "paint_button_brush_" + size,
                                     bind("#board", "PaintCanvas", "SetBrush", k), mark("painttoolmark", k),
                                     size=110, id_=tool_ids[-1]))
tool_ids.append("painttool%d" % len(tool_ids))
tools_column.append(round_button("Eraser", (440, -70), "paint_button_eraser",
                                 bind("#board", "PaintCanvas", "UseEraser"), mark("painttoolmark", 3), size=110,
                                 id_=tool_ids[-1]))
for k, stamp in enumerate(STAMPS):
    tool_ids.append("painttool%d" % len(tool_ids))
    tools_column.append(round_button("Stamp %d" % (k + 1), (540, 265 - 120 * k), stamp,
                                     bind("#board", "PaintCanvas", "UseStamp", k), mark("painttoolmark", 4 + k),
                                     size=110, id_=tool_ids[-1]))
tools_column.append(marker("Tool Mark", "painttoolmark", tool_ids, 110))
clear_dialog = obj("Clear Dialog", [stretched()], [
    obj("Dim", [stretched(), image(None, color="#2B2D42A0")]),
    obj("Panel", [centred((0, 0), (640, 420)), image("panel_white", False)], [
        obj("Ask", [centred((0, 130), (580, 80)), text("Hold the bin to clear", 44, INK)]),
        obj("Keep", [centred((-160, -60), (170, 170)), image("button_close", preserveAspect=True),
                     button(bind("#board", "PaintCanvas", "CancelClear"))]),
        obj("Clear Yes", [centred((160, -60), (170, 170)), image("paint_button_clear_yes", preserveAspect=True),
                          {"type": "HoldButton", "holdSeconds": 1.5, "progress": "#clearprogress",
                           "onHeld": [bind("#board", "PaintCanvas", "Clear")]}],
            [obj("Progress", [rect((0, -100), (170, 18)), image(None, False, color="#FF595E", fillAmount=0)],
                 id="clearprogress")]),
    ])], id="cleardialog", active=False)
objects.append(obj("Painting", [], [
    backdrop("bg_room"),
    obj("Board", [{"type": "SpriteDisplay", "sortingOrder": 0},
                  {"type": "BoxCollider", "size": [10.5556, 7.2222]}, paint_canvas],
        id="board", pos=world_at(PICTURE_AT)),
] + hand("Paint", (-3.0, 1.6), (2.2, -1.0)) + [
    ui("Paint Tools", home_and_back("Paint ") +
       tools_column + colour_row("#board", "PaintCanvas", "paint") + [saved_sign("paint")], order=-1),
    ui("Paint Dialog", [clear_dialog], order=5),
], id="paint", active=False))

# ---- colouring pages ----
page = {"type": "ColouringPage", "pages": ["paint_page_" + p for p in PAGES],
        "colors": [c for _, c in PAINT_COLOURS], "keepPaintings": 30,
        "onFilled": [bind("#fillsound", "AudioSource", "play")],
        "onSaved": saved + [bind("#coloursavedsign", "SavedSign", "Show")],
        "onSaveFailed": [bind("#notsaved", "AudioSource", "play")]}
objects.append(obj("Colouring", [], [
    backdrop("bg_room"),
    obj("Page", [{"type": "SpriteDisplay", "sortingOrder": 0}, {"type": "BoxCollider", "size": [9.6, 7.2]}, page],
        id="page", pos=world_at(PICTURE_AT)),
] + hand("Colour", (-2.5, -3.2), (0.0, 0.9)) + [
    ui("Colour Tools", home_and_back("Colour ") + [
        round_button("Previous Page", (-560, 30), "button_previous", bind("#page", "ColouringPage", "PreviousPage")),
        round_button("Next Page", (560, 30), "button_next", bind("#page", "ColouringPage", "NextPage")),
        round_button("Save", (-560, -230), "paint_button_save", bind("#page", "ColouringPage", "Save")),
    ] + colour_row("#page", "ColouringPage", "colour") + [saved_sign("colour")], order=-1),
], id="colour", active=False))

# ---- scratch cards ----
cards = []
for k, (animal, cover) in enumerate(CARDS):
    cards.append(obj("Card %d" % (k + 1), [], [
        obj("Back", [sprite("paint_card_back", 0)]),
        obj("Picture", [sprite(animal, 1)], scale=1.3),
        obj("Cover", [sprite("paint_cover_%d" % cover, 2), {"type": "BoxCollider", "size": [5, 5]},
                      {"type": "DeleteSprite", "erSize": 40}]),
    ], id="card%d" % k, pos=world_at((-20, 30)), active=False))
objects.append(obj("Scratch Cards", [], [backdrop("bg_garden")] + cards + hand("Scratch", (-1.8, 1.6), (1.4, -0.8)) + [
    obj("Cards", [{"type": "ScratchCards", "cards": ["#card%d" % k for k in range(len(CARDS))],
                   "revealAt": 0.7, "nextAfter": 2.5, "audio": "#cheer", "cheer": "fx_cheer"}], id="cards"),
    ui("Scratch Tools", home_and_back("Scratch ") + [
        round_button("Next Card", (560, 30), "button_next", bind("#cards", "ScratchCards", "NextCard")),
    ], order=1),
], id="scratch", active=False))

write_scene(objects)
