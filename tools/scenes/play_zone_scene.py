#!/usr/bin/env python3
# Writes the Play Zone scene (assets/scenes/PlayZoneScene.json): one canvas with the
# main menu, a menu per group (alphabet, numbers, colours, shapes, animals) and a
# panel per activity, which MenuTweenManager slides in and out.
# python3 tools/scenes/play_zone_scene.py assets/scenes/PlayZoneScene.json
from collections import namedtuple

from scene_kit import (ANIMALS, COLOURS, INK, LETTERS, SHAPES, bind, burst, button, canvas, centred, ids, image, obj,
                       r, rect, stretched, text, write_scene)

GUIDE = "#guide"

NUMBERS = list(range(1, 11))
COLOUR_NAMES = [name for name, _ in COLOURS]
COLOUR_VALUES = [value for _, value in COLOURS]
MENU = "#menu"
MENU_CLASS = "MenuTweenManager"
# Where a group menu and an activity panel wait while off screen; MenuTweenManager
# moves them from and back to these places.
MENU_AWAY = [21207, -30]
PANEL_AWAY = [0, 1460]


def label(s, parent_height, width):
    """A caption under its parent tile."""
    return obj("Label", [centred((0, -(parent_height / 2) - 28), (width, 50)), text(s, 32, INK)])


def tile(name, pos, size, sprite_name, bindings, caption, caption_width):
    bindings = bindings if isinstance(bindings, list) else [bindings]
    return obj(name, [centred(pos, (size, size)), image(sprite_name), button(*bindings)],
               [label(caption, size, caption_width)])


def title(s, pos=(0, 300), size=(900, 80), font=56):
    return obj("Title", [centred(pos, size), text(s, font, INK)])


def back(*bindings, name="Close", sprite_name="button_back"):
    return obj(name, [centred((-560, 290), (110, 110)), image(sprite_name), button(*bindings)])


def row_x(k, count, spacing):
    """The x of the k-th of count items centred in a row."""
    return (k - (count - 1) / 2) * spacing


def grid(count, per_row, spacing, top):
    """Places of count items in rows of per_row, each row centred, from the top row down."""
    places = []
    for k in range(count):
        row, col = divmod(k, per_row)
        in_row = min(per_row, count - row * per_row)
        places.append((row_x(col, in_row, spacing), top - row * spacing))
    return places


# ---- guidance ----
# The hand hint of a panel: from a resting place `start` (panel units) it glides
# to the object `target`; its fingertip, up and to the left of the picture's
# centre, lands on the target.
HAND_SIZE = (96, 120)
FINGERTIP = [12, -55, 0]


# `target` may be a list: the hand points at the first one shown.
def hand_hint(prefix, start, target):
    targets = target if isinstance(target, list) else [target]
    return [obj("HandStart", [centred(start, (10, 10))], id=prefix + "_handstart"),
            obj("Hand", [centred(start, HAND_SIZE), image("guide_hand", False),
                         {"type": "IdleHand", "from": ["#%s_handstart" % prefix] * len(targets), "to": targets,
                          "offset": FINGERTIP}])]


# ---- activity panels ----
# Each builder returns the children of its panel after the backdrop, the title and
# the back button.

# The say-and-pulse boards: a grid of cards, play-all and song buttons. Ids start
# with the prefix; `field` lists the cards; `clip` is the board's own sound;
# `catalogue` gives the board the sound catalogue; `levels` holds the cards and
# voices of a board's higher levels (its panel's tile then opens a visit).
Board = namedtuple("Board", "prefix cls field sprites size per_row spacing top clip catalogue levels")
LEVEL_SPEAKERS = {"voiceSource": "#catalogue", "guideSource": GUIDE}
BOARDS = {
    "abc": Board("abc", "ScalemanagerABC", "ABCbuttons", ["letter_" + c for c in LETTERS], 100, 9, 118, 175,
                 None, False, dict(LEVEL_SPEAKERS, level2Pictures=["small_" + c.lower() for c in LETTERS],
                                   findVoices=["find_" + c for c in LETTERS])),
    "numbers": Board("num", "ScaleManagerNumbers", "Numbersbuttons", ["number_%d" % n for n in NUMBERS], 140, 5,
                     170, 130, "fx_pop", True,
                     dict(LEVEL_SPEAKERS, level2Pictures=["number_%d" % (n + 10) for n in NUMBERS],
                          level2Voices=["number_%d" % (n + 10) for n in NUMBERS],
                          findVoices=["find_number_%d" % n for n in NUMBERS])),
    "shapes": Board("shape", "ScaleManagerShape", "Numbersbuttons", ["shapecard_" + s for s in SHAPES[:10]], 140, 5,
                    170, 130, "fx_pop", True,
                    dict(LEVEL_SPEAKERS, level2Pictures=["shapecard_%s_outline" % s for s in SHAPES[:10]],
                         findVoices=["find_shape_" + s for s in SHAPES[:10]])),
}


def board_ref(key):
    """The board's object and class, for a binding."""
    return "#%s_board" % BOARDS[key].prefix, BOARDS[key].cls


def board_opening(key):
    """The binding that opens a visit of a board with levels, for its panel's tile."""
    return [bind(*board_ref(key), "OpenBoard")] if BOARDS[key].levels else []


def board(key):
    prefix, cls, field, sprites, size, per_row, spacing, top, clip, catalogue, levels = BOARDS[key]
    me, _ = board_ref(key)
    source = {"type": "AudioSource", "playOnAwake": False, "volume": 0.6}
    if clip:
        source["clip"] = clip
    manager = {"type": cls, "_audiosource": me, field: ids(prefix + "_item", len(sprites)),
               "_onebyoneButton": "#%s_onebyone" % prefix}
    if catalogue:
        manager["_soundmanager"] = "#catalogue"
    if levels:
        manager.update(levels, askAgainButton="#%s_askagain" % prefix)
    kids = [obj("Board", [source, manager], id=me[1:])]
    for k, (at, sprite_name) in enumerate(zip(grid(len(sprites), per_row, spacing, top), sprites)):
        kids.append(obj("Item%d" % k, [centred(at, (size, size)), image(sprite_name),
                                       button(bind(me, cls, "ChangeScale", k))], id="%s_item%d" % (prefix, k)))
    kids.append(obj("OneByOne", [centred((-110, -205), (120, 100)), image("button_playall"),
                                 button(bind(me, cls, "PlayLettersOnebyOne"))], id="%s_onebyone" % prefix))
    kids.append(obj("Song", [centred((110, -205), (120, 100)), image("button_music"),
                             button(bind(me, cls, "PlaySong"))]))
    if levels:
        # Shown by the board while it asks for a card; beside the title, as the mini-games have it.
        kids.append(obj("AskAgain", [centred((-260, 290), (110, 110)), image("button_sound"),
                                     button(bind(me, cls, "AskAgain"))], id="%s_askagain" % prefix, active=False))
    return kids


# The carousels: one card at a time in a clamped horizontal scroll view, a scrollbar,
# previous and next. `fields` follow the ones every carousel has; `touched` cards
# are touch targets of their own.
Carousel = namedtuple("Carousel", "prefix cls sprites fields touched")
CARD_STEP = 700
CAROUSELS = {
    "phonics": Carousel("phon", "PhoneticsScrollview", ["phonics_" + c for c in LETTERS],
                        {"_generalSource": "#general", "smallLetterCards": ["small_" + c.lower() for c in LETTERS]},
                        False),
    "colours": Carousel("colc", "ColorsCardsScrollview", ["colorpic_" + c for c in COLOUR_NAMES],
                        {"_myButton": "#colc_swatch", "_colors": COLOUR_VALUES, "_particle": "#colc_particle"}, False),
    "shapes": Carousel("shapew", "ShapeWords", ["shapecard_" + s for s in SHAPES], {"nextButton": "#shapew_next"},
                       False),
    "animals": Carousel("animal", "AnimalWords", ["animal_" + a for a in ANIMALS],
                        {"nextButton": "#animal_next", "cam": "#pixelcam"}, True),
}
LEFT_MIDDLE = {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5]}


def carousel(key):
    prefix, cls, sprites, fields, touched = CAROUSELS[key]
    content = "#%s_content" % prefix
    manager = {"type": cls, "_events": "#hub", "prevButton": "#%s_prev" % prefix, "scrollbar": "#%s_bar" % prefix}
    manager.update(fields)
    cards = []
    for k, sprite_name in enumerate(sprites):
        # The first card's centre is half a view in; the file writes card places with a point.
        comps = [rect((300.0 + CARD_STEP * k, 0), (420, 420), pivot=[0.5, 0.5], **LEFT_MIDDLE), image(sprite_name)]
        if touched:
            comps.append({"type": "BoxCollider", "size": [420, 420]})
            cards.append(obj("Card%d" % k, comps, tag="Animal"))
        else:
            cards.append(obj("Card%d" % k, comps))
    width = CARD_STEP * len(sprites) - 100
    view = obj("View", [centred((0, 0), (600, 440)), image(color="#FFFFFF00"),
                        {"type": "ScrollRect", "content": content, "horizontal": True, "vertical": False,
                         "movementType": "Clamped", "inertia": False, "horizontalScrollbar": "#%s_bar" % prefix}],
               [obj("Content", [rect((0, 0), (width, 440), pivot=[0, 0.5], **LEFT_MIDDLE), manager], cards,
                    id=content[1:])], id="%s_view" % prefix)
    return [view,
            obj("Scrollbar", [centred((0, -240), (600, 26)), image(color="#A7B1BE"),
                              {"type": "Scrollbar", "size": r(1 / len(sprites))}], id="%s_bar" % prefix),
            obj("Previous", [centred((-380, 0), (120, 120)), image("button_previous"),
                             button(bind(content, cls, "prev"))], id="%s_prev" % prefix),
            obj("Next", [centred((380, 0), (120, 120)), image("button_next"), button(bind(content, cls, "next"))],
                id="%s_next" % prefix)]


def colour_cards():
    return carousel("colours") + [
        obj("Sparkle", [centred((500, -150), (130, 130)), image("swatch_white"),
                        button(bind("#colc_content", "ColorsCardsScrollview", "changeColor"))], id="colc_swatch")]


# The pair games: tap one of the top row, then its match in the shuffled bottom row;
# `bottom` is the order of the bottom row, `fields` follow the two lists.
Pairs = namedtuple("Pairs", "prefix cls sprites bottom size spacing fields")
PAIRS = {
    "colours": Pairs("cp", "PairColors", ["blob_" + c for c in ("red", "yellow", "green", "blue", "purple", "pink")],
                     [3, 0, 5, 1, 4, 2], 140, 170, {}),
    "shapes": Pairs("sp", "PairShapes", ["shape_" + s for s in SHAPES[:10]], [6, 2, 9, 0, 4, 7, 1, 8, 3, 5], 100, 112,
                    {"menuTweenManager": MENU}),
}


def pairs(key):
    prefix, cls, sprites, bottom, size, spacing, fields = PAIRS[key]
    game = "#%s_game" % prefix
    n = len(sprites)
    manager = {"type": cls, "FirstButtonList": ids(prefix + "_first", n),
               "SecondButtonList": ids(prefix + "_second", n)}
    manager.update(fields)
    kids = [obj("Game", [manager], id=game[1:])]
    for side, op, y, order in [("First", "CheckColors", 120, range(n)), ("Second", "CheckColorsSecond", -120, bottom)]:
        for place, k in enumerate(order):
            at = (row_x(place, n, spacing), y)
            kids.append(obj("%s%d" % (side, k), [centred(at, (size, size)), image(sprites[k]),
                                                 button(bind(game, cls, op, k))],
                            id="%s_%s%d" % (prefix, side.lower(), k)))
    return kids


def alphabet_song():
    return [obj("Picture", [centred((0, 60), (300, 300)), image("letter_A", False)]),
            obj("Sing", [centred((0, -160), (200, 130)), image("button_music"),
                         button(bind("#catalogue", "SoundManagerPlayZone", "AlphabetPlayingSong"))],
                [label("Sing along", 130, 280)], id="song_sing")]


# What is counted in group n (1 to 10).
COUNTED = ["toy_ball", "toy_teddy", "toy_car", "toy_blocks", "toy_duck", "toy_drum", "star", "flower_pink",
           "flower_yellow", "balloon_red"]


def counting():
    kids = [obj("Counter", [{"type": "countingManager", "ImagesContains": ids("count_group", 10, 1),
                             "imagecontainElements": ["#count_pic%d_%d" % (n, j) for n in NUMBERS for j in range(n)]}],
                id="counting"),
            obj("CountText", [centred((470, 300), (160, 90)), text("", 64, INK)], id="count_text")]
    for n, counted in zip(NUMBERS, COUNTED):
        pictures = [obj("Picture%d" % j, [centred((row_x(j, n, 100), 0), (90, 90)), image(counted, False)],
                        id="count_pic%d_%d" % (n, j)) for j in range(n)]
        kids.append(obj("Group%d" % n, [centred((0, 80), (1000, 100))], pictures, id="count_group%d" % n,
                        active=False))
    for k, n in enumerate(NUMBERS):
        kids.append(obj("Count%d" % n, [centred((row_x(k, 10, 110), -140), (96, 96)), image("number_%d" % n),
                                        button(bind("#counting", "countingManager", "PlayLettersOnebyOne", n),
                                               bind("#hub", "EventsManager", "CountingNumber", str(n)))],
                        id="count_n%d" % n))
    return kids


def number_fun():
    numbers = [obj("Number%d" % n, [centred((-500 + 125 * (n - 1), 30), (110, 110)), image("number_%d" % n),
                                    button(bind("#number_anims", "RandomAnimation", "PlayRandomAnmations",
                                                "#numanim%d" % n))], id="numanim%d" % n) for n in range(1, 10)]
    return [obj("Animations", [centred((0, 0), (1200, 400)), {"type": "MenuAnimations", "Images": ids("numanim", 9, 1)},
                               {"type": "RandomAnimation"}], numbers, id="number_anims", active=False)]


def colour_learning():
    kids = [obj("Middle", [centred((-230, 50), (300, 300)), image("colorpic_red", False)], id="color_middle"),
            obj("Swatch", [centred((230, 90), (200, 200)), image("swatch_white", False)], id="color_swatch"),
            obj("Learn", [{"type": "ColorLearn", "_middleIMG": ["colorpic_" + c for c in COLOUR_NAMES],
                           "_middle\u0130mage": "#color_middle", "im1": "#color_swatch",
                           "materialColors": COLOUR_VALUES, "colortxt": ids("caption", 10)}], id="color_learn")]
    for k, c in enumerate(COLOUR_NAMES):
        kids.append(obj("Caption%d" % k, [centred((230, -110), (360, 70)), text(c.title(), 48, INK, enabled=False)],
                        id="caption%d" % k))
    for k, c in enumerate(COLOUR_NAMES):
        kids.append(obj("Colour%d" % k, [centred((row_x(k, 10, 112), -210), (96, 96)), image("swatch_" + c),
                                         button(bind("#color_learn", "ColorLearn", "ChangeColor", k))],
                        id="colour_btn%d" % k))
    return kids


def colour_drag():
    pictures = [obj("Picture%d" % k, [centred((2000, 0), (200, 200)), image("colorpic_" + c, False)],
                    id="drag_pic%d" % k) for k, c in enumerate(COLOUR_NAMES)]
    return [obj("Track", [centred((0, 60), (1280, 220))], pictures, scale=0.8),
            obj("Blob", [centred((0, -122.4), (140, 140)), image("blob_white"),
                         {"type": "ColorMatch", "colors": COLOUR_VALUES, "_mainImage": "#blob",
                          "_aboveImages": ids("drag_pic", 10)}], id="blob"),
            obj("Hint", [centred((0, -290), (900, 60)), text("Drag the blob onto its colour", 36, INK)]),
            # The pictures wait in a row up here; the hand shows the way up to them.
            obj("Up", [centred((0, 60), (10, 10))], id="drag_up")]


# ---- the menus ----
# A group: its menu (`menu_id`, `panel` picture) with a tile per activity, opened with
# `open_op`; its activity panels are closed with `close_op` and listed in the
# MenuTweenManager field `manager_field`. `picture` is its tile on the main menu.
Group = namedtuple("Group", "title menu_id picture panel open_op close_op manager_field tile_size tile_spacing "
                            "caption_width activities")
# An activity: its tile (`caption`, `sprite`), its panel (`name`, `panel_id`, `heading`
# when not the caption) and what the panel holds (`build`); `stop` is a board whose
# pending calls end when the panel closes.
# `voice` says what to do when the panel opens; `hint` is where the hand rests and
# what it points at.
# `opens` are further bindings of the tile, after the guide's instruction.
Activity = namedtuple("Activity", "caption sprite name panel_id build voice hint heading stop opens",
                      defaults=(None, None, ()))
GROUPS = [
    Group("Alphabet", "g_alpha", "letter_A", "panel_blue", "OpenBelowMenus", "CloseBelowMenus", "BelowMenus",
          240, 300, 320, [
              Activity("Letters", "letter_A", "LettersBoard", "s_abc", lambda: board("abc"), "guide_letters",
                       ((-300, -20), ["#abc_askagain", "#abc_item0"]), stop=board_ref("abc"), opens=board_opening("abc")),
              Activity("ABC Song", "icon_music", "AlphabetSong", "s_song", alphabet_song, "guide_abc_song",
                       ((250, -250), "#song_sing")),
              Activity("Letter Sounds", "phonics_A", "LetterSounds", "s_phon", lambda: carousel("phonics"),
                       "guide_letter_sounds", ((250, -200), "#phon_next"),
                       opens=[bind("#phon_content", "PhoneticsScrollview", "ShowLevelCards")])]),
    Group("Numbers", "g_numbers", "number_1", "panel_yellow", "OpenNumbersMenus", "CloseNumberMenus", "NumbersMenu",
          240, 300, 320, [
              Activity("Numbers", "number_1", "NumbersBoard", "s_numboard", lambda: board("numbers"), "guide_numbers",
                       ((-150, -30), ["#num_askagain", "#num_item0"]), stop=board_ref("numbers"), opens=board_opening("numbers")),
              Activity("Counting", "toy_ball", "Counting", "s_counting", counting, "guide_counting",
                       ((-300, -290), "#count_n3"), "Count with me"),
              Activity("Number Fun", "number_9", "NumberFun", "s_numanim", number_fun, "guide_number_fun",
                       ((-300, -200), "#numanim3"), "Tap the numbers")]),
    Group("Colours", "g_colours", "colorpic_red", "panel_pink", "OpenColorsMenus", "CloseColorsMenus", "ColorsMEnu",
          220, 280, 270, [
              Activity("Colours", "swatch_red", "ColourLearning", "s_colorlearn", colour_learning,
                       "guide_colour_learning", ((-250, -330), "#colour_btn2")),
              Activity("Colour Cards", "colorpic_orange", "ColourCards", "s_colorcards", colour_cards,
                       "guide_colour_cards", ((250, -200), "#colc_next")),
              Activity("Match", "blob_green", "ColourDrag", "s_colordrag", colour_drag, "guide_colour_drag",
                       ((0, -122.4), "#drag_up"), "Match the colour"),
              Activity("Pairs", "blob_yellow", "ColourPairs", "s_colorpairs", lambda: pairs("colours"),
                       "guide_colour_pairs", ((-200, -20), "#cp_first0"), "Colour Pairs")]),
    Group("Shapes", "g_shapes", "shapecard_star", "panel_green", "OpenShapeMenu", "CloseShapesMenu", "ShapesMenu",
          240, 300, 320, [
              Activity("Shapes", "shapecard_circle", "ShapesBoard", "s_shapeboard", lambda: board("shapes"),
                       "guide_shapes_board", ((-150, -30), ["#shape_askagain", "#shape_item0"]),
                       stop=board_ref("shapes"), opens=board_opening("shapes")),
              Activity("Shape Pairs", "shape_heart", "ShapePairs", "s_shapepairs", lambda: pairs("shapes"),
                       "guide_shape_pairs", ((-300, -20), "#sp_first0")),
              Activity("Shape Words", "shapecard_star", "ShapeWords", "s_shapewords", lambda: carousel("shapes"),
                       "guide_shape_words", ((250, -200), "#shapew_next"))]),
    Group("Animals", "g_animals", "animal_lion", "panel_orange", "OpenAnimalMenu", "CloseAnimalMenu", "AnimalsMenu",
          240, 300, 320, [
              Activity("Animals", "animal_lion", "Animals", "s_animals", lambda: carousel("animals"), "guide_animals",
                       ((200, -230), "#animal_view"))]),
]
# What the guide can say: the welcome, then each activity's instruction.
VOICES = ["guide_playzone"] + [a.voice for group in GROUPS for a in group.activities]


def voice_index(activity):
    return VOICES.index(activity.voice)


# Panels whose background takes touches (the animal cards are touched through it).
TOUCHED_BACKGROUNDS = {"s_animals"}


def main_menu():
    kids = [title("Play Zone", (0, 280), (900, 100), 72),
            back(bind("#exit", "MenuManagerPlayZone", "OpenDesiredSecene", "MenuScene"), name="Home",
                 sprite_name="button_home")]
    for g, group in enumerate(GROUPS):
        kids.append(tile("Open" + group.title, (-480 + 240 * g, 20), 200, group.picture,
                         bind(MENU, MENU_CLASS, "OpenMenus", g), group.title, 280))
    return obj("MainMenu", [stretched((-1400, 0))], kids, id="mainmenu")


def group_menu(g, group):
    n = len(group.activities)
    kids = [obj("Background", [stretched(), image(group.panel)]), title(group.title),
            back(bind(MENU, MENU_CLASS, "CloseMenus", g))]
    for k, activity in enumerate(group.activities):
        kids.append(tile("Tile%d" % k, (row_x(k, n, group.tile_spacing), 20), group.tile_size, activity.sprite,
                         [bind(MENU, MENU_CLASS, group.open_op, k), bind(GUIDE, "Guide", "Say", voice_index(activity))]
                         + list(activity.opens),
                         activity.caption, group.caption_width))
    return obj(group.title + "Menu", [stretched(MENU_AWAY)], kids, id=group.menu_id)


def activity_panel(k, close_op, activity):
    closing = [bind(MENU, MENU_CLASS, close_op, k), bind(GUIDE, "Guide", "Hush")]
    if activity.stop:
        closing.append(bind(*activity.stop, "cancelinvoke"))
    background = [stretched(size=(0, -200)), image("panel_white")]
    if activity.panel_id in TOUCHED_BACKGROUNDS:
        background.append({"type": "BoxCollider", "size": [1280, 720]})
    kids = [obj("Backdrop", [stretched(size=(0, -200)), image("bg_playzone")]), obj("Background", background),
            title(activity.heading or activity.caption), back(*closing)] + activity.build()
    kids += hand_hint(activity.panel_id, *activity.hint)
    return obj(activity.name, [stretched(PANEL_AWAY, (0, 200), pivot=[0.5, 0])], kids, id=activity.panel_id)


def the_canvas():
    kids = [obj("Background", [stretched(), image("bg_playzone", False)]), main_menu()]
    kids += [group_menu(g, group) for g, group in enumerate(GROUPS)]
    for group in GROUPS:
        kids += [activity_panel(k, group.close_op, activity) for k, activity in enumerate(group.activities)]
    kids.append(obj("Blink", [stretched(), image(color="#00000000", raycast=False)], id="blink"))
    return obj("Canvas", [canvas(), {"type": "RectTransform"}], kids)


# ---- the objects outside the canvas ----
def catalogue():
    return {"type": "SoundManagerPlayZone", "drag": "fx_drag", "drop": "fx_drop", "kidsCheering": "fx_cheer",
            "SuccessSound": "fx_success", "AlphabetSaying": ["letter_" + c for c in LETTERS],
            "AlphabetPlaySong": "song_abc", "AlphabetPhonetic": ["sound_" + c for c in LETTERS],
            "NumbersSaying": ["number_%d" % n for n in NUMBERS], "NumberPlaySong": "song_numbers",
            "NumbersSayingThird": ["number_%d" % n for n in NUMBERS],
            "ColorsSaying": ["color_" + c for c in COLOUR_NAMES], "PairCorrect": "praise_pair",
            "_shapeSay": ["shape_" + s for s in SHAPES], "ShapePairCorrect": "praise_shapepair",
            "_shapeWordsSay": ["shapeword_" + s for s in SHAPES], "_animalSay": ["animal_" + a for a in ANIMALS],
            "_animalSoundSay": ["call_" + a for a in ANIMALS]}


def menu_manager():
    m = {"type": MENU_CLASS, "_reviewManager": "#review", "_eventsmanager": "#hub", "MainMenu": "#mainmenu",
         "Menus": ["#" + group.menu_id for group in GROUPS]}
    for group in GROUPS:
        m[group.manager_field] = ["#" + activity.panel_id for activity in group.activities]
    m["_particleSystems"] = ["#burst0", "#burst1"]
    return m


objects = [
    obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#FFF4E0"}], tag="MainCamera",
        pos=(0, 0, -10)),
    # The animal cards ask this camera where a touch lands on the canvas, in its pixels.
    obj("Canvas Camera", [{"type": "Camera", "enabled": False, "orthographicSize": 360}], id="pixelcam",
        pos=(640, 360, -10)),
    obj("Sounds", [{"type": "AudioSource", "playOnAwake": False}, catalogue()], id="catalogue"),
    obj("Music", [{"type": "AudioSource", "clip": "music_loop", "loop": True, "playOnAwake": True, "volume": 0.3}],
        id="music"),
    obj("General", [{"type": "AudioSource", "playOnAwake": False}], id="general"),
    obj("Events Hub", [{"type": "EventsManager", "_events": "Events",
                        "AlphabetPhoneticsNextPre": ["#phon_next", "#phon_prev"],
                        "ShapeWordsNextPre": ["#shapew_next", "#shapew_prev"],
                        "ColorsFlashCardsNextPre": ["#colc_next", "#colc_prev"], "_audiosuorce": "#music",
                        "CountingNumberUI": "#count_text", "AnimationParent": "#number_anims"}], id="hub"),
    obj("Review", [{"type": "ReviewManagers"}], id="review"),
    obj("Guide", [{"type": "AudioSource", "playOnAwake": False}, {"type": "Guide", "clips": VOICES, "atStart": [0]}],
        id="guide"),
    obj("Exit", [{"type": "MenuManagerPlayZone", "blink": "#blink"}], id="exit"),
    burst("Pair Burst", "burst0"),
    burst("Final Burst", "burst1", color="#FF70A6", count=80, speed=5, size=0.3),
    burst("Colour Burst", "colc_particle", (6.9, -3.5), "#FFFFFF", 40, size=0.25),
    obj("Menu", [menu_manager()], id="menu"),
    the_canvas(),
]

write_scene(objects)
