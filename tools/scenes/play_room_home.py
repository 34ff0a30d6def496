#!/usr/bin/env python3
# Writes the play-house scene (assets/scenes/PlayRoomHome.json) as a strip of 13
# stations: python3 tools/scenes/play_room_home.py assets/scenes/PlayRoomHome.json
from scene_kit import (INK, LETTERS, SHAPES, bind, burst, button, canvas, image, obj, r, rect, sprite, stretched,
                       text, write_scene)

STATION_X = [21.2, 41.2, 61.7, 81.8, 102.2, 122.1, 142.55, 162.7, 182.95, 203.5, 223.7, 244.2, 264.4]
CY = -0.3  # camera y of every station
ROOM_SAVE_STATIONS = (8, 9)

objects = []


def picture(sprite_name, scale, order=2, color=None, name="Picture", **kw):
    return obj(name, [sprite(sprite_name, order, color)], scale=scale, **kw)


def background(x, name, sprite_name="bg_room"):
    return obj(name, [sprite(sprite_name, -10)], pos=(x, CY), scale=1.42)


def pulse(path, big=1.2, length=0.6, base=1.0):
    return [{"property": "localScale", "path": path,
             "keys": [{"time": 0, "value": [base, base, 1]}, {"time": length / 2, "value": [base * big, base * big, 1]},
                      {"time": length, "value": [base, base, 1]}]}]


def ghost():
    return "#2B2D4240"


# ---- guidance ----
# Each station's hand glides a piece to its place after a while without a
# touch; its fingertip, up and to the left of the picture's centre, lands there.
HAND_SCALE = 0.8
FINGERTIP = [0.16, -0.74, 0]


def hand(name, froms, tos, nearness=0.05, done=None):
    hint = {"type": "IdleHand", "from": froms, "to": tos, "nearness": nearness, "offset": FINGERTIP}
    if done:
        hint["doneWith"] = done
    objects.append(obj(name + " Hand", [sprite("guide_hand", 20), hint], scale=HAND_SCALE))


def marker(name, id_, pos):
    """An empty object a hand glides from or to."""
    objects.append(obj(name, [], id=id_, pos=pos))
    return "#" + id_


# A finished game cheers and offers a big "again" button, which plays the
# station afresh.
def again(station, id_, pos, **done):
    ending = {"type": "PlayAgain", "praise": "guide_well_done", "station": station}
    ending.update(done)
    objects.append(obj("Again %d" % station, [
        {"type": "SpriteDisplay", "sprite": "button_again", "sortingOrder": 15, "enabled": False},
        {"type": "BoxCollider", "size": [2.8, 1.2], "enabled": False},
        {"type": "AudioSource", "clip": "fx_cheer", "playOnAwake": False}, ending], id=id_, pos=pos, scale=2.1))
    return "#" + id_


# ---- shared objects ----

objects.append(obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#BFE9E4"}],
                   id="cam", tag="MainCamera", pos=(0.64, CY, -10)))

house_sounds = {
    "type": "SavehomeAudio",
    "kidsCheering": "fx_cheer",
    "NumbersSaying": ["number_%d" % n for n in range(1, 11)],
    "ShapeSaying": ["shape_" + s for s in SHAPES],
    "AlphabetSaying": ["letter_" + c for c in LETTERS],
    "drag": "fx_drag",
    "drop": "fx_drop",
    "winGmae": "fx_win",
    "loseGame": "fx_lose",
    "findLetterAlphabet": ["find_" + c for c in LETTERS],
    "BalloonPop": "fx_balloon_pop",
    "pianoKeys": ["piano_" + n for n in ["C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"]],
    "dropforpuzzle": "fx_puzzle_drop",
    "PuzzlePass": "fx_puzzle_pass",
    "trashThrowN": "fx_trash",
}
objects.append(obj("House Sounds", [{"type": "AudioSource", "playOnAwake": False}, house_sounds]))
# The counting game speaks its numbers through the Play Zone catalogue.
objects.append(obj("Number Voices", [
    {"type": "AudioSource", "playOnAwake": False},
    {"type": "SoundManagerPlayZone", "drag": "fx_drag", "drop": "fx_drop", "kidsCheering": "fx_cheer",
     "NumbersSaying": ["number_%d" % n for n in range(1, 11)],
     "NumbersSayingThird": ["number_%d" % n for n in range(1, 21)]}]))
objects.append(obj("Music", [{"type": "AudioSource", "clip": "music_loop", "loop": True, "volume": 0.25}]))
objects.append(obj("Click", [{"type": "AudioSource", "clip": "fx_click", "playOnAwake": False, "volume": 0.8}],
                   id="click"))
objects.append(obj("Strip", [{"type": "MenuElementsMove", "CanvasToSetactiveFalse": "#startcanvas",
                              "blink": "#blink", "_cam": "#cam", "MainMenuButton": "#mainmenubutton",
                              "MainPageButton": "#mainpagebutton"}], id="strip"))

# ---- station 1: sliding puzzle ----
X = STATION_X[0]
objects.append(background(X, "Slide Room"))
objects.append(obj("Slide Frame", [sprite("panel_white", -2)], pos=(X, -0.5), scale=(1.05, 1.68, 1)))
# Tiles are copied from this hidden template; its collider matches a 0.96-unit tile at the tile scale 0.2.
objects.append(obj("Tile Template", [{"type": "NumberBox"}, {"type": "BoxCollider", "size": [4.8, 4.8]}],
                   [picture("tile_empty", 2.4, order=2, name="Face")], id="tiletemplate", active=False))
objects.append(obj("Board", [{"type": "Puzzle", "boxprefab": "#tiletemplate",
                              "sprites": ["tile_%d" % n for n in range(1, 9)] + ["tile_empty"],
                              "largeSprites": ["tile_%d" % n for n in range(1, 16)] + ["tile_empty"]}],
                   pos=(X - 2.6, -0.5 - 2.6), scale=(2.6, 2.6, 1)))
hand("Slide", [marker("Slide Hand Start", "slidehandfrom", (X + 5.5, -3.0))],
     [marker("Slide Hand End", "slidehandto", (X + 0.9, -1.4))])

# ---- station 2: shape sorting ----
X = STATION_X[1]
objects.append(background(X, "Shapes Room"))
# Slot k accepts "S<k+1>"; the spoken index of its class names the shape it shows.
SLOT_SHAPES = ["hexagon", "cross", "star", "circle", "heart", "oval", "pentagon", "square", "triangle",
               "rectangle", "diamond", "crescent"]
OUTLINE_CLASSES = ["ShapesQuestionManager"] + ["ShapesQuestionManager%d" % k for k in range(1, 12)]
outline_pos = (X, 1.9)
shape_refs = ["#shape%d" % k for k in range(12)]
outline_refs = ["#outline%d" % k for k in range(12)] + ["#shapesdone"]
objects.append(burst("Shape Burst", "shapeburst", outline_pos))
for k in range(12):
    objects.append(obj("Q%d" % (k + 1), [
        {"type": "BoxCollider", "isTrigger": True, "size": [2.2, 2.2]},
        {"type": "Animator", "defaultState": "Idle",
         "states": [{"name": "Idle", "length": 1, "loop": True},
                    {"name": "Questions", "length": 0.6, "next": "Idle", "tracks": pulse("Picture", 1.2, 0.6, 1.3)}]},
        {"type": OUTLINE_CLASSES[k], "shapeAnimator": ["#shape%d" % j for j in range(12)],
         "QuestionSprites": outline_refs, "Shapes": shape_refs, "_particle": "#shapeburst"}],
        [picture("shape_%s_outline" % SLOT_SHAPES[k], 1.3, order=1)],
        id="outline%d" % k, pos=outline_pos, active=(k == 0)))
objects.append(obj("Shapes Done", [{"type": "Animator", "defaultState": "Cheer", "states": [
    {"name": "Cheer", "length": 1.2, "loop": True, "tracks": pulse("Picture", 1.15, 1.2, 1.2)}]}],
    [picture("star", 1.2, order=1)], id="shapesdone", pos=outline_pos, active=False))
for k in range(12):
    col, row = k % 6, k // 6
    objects.append(obj("S%d" % (k + 1), [
        {"type": "BoxCollider", "size": [1.8, 1.8]},
        {"type": "Animator", "defaultState": "Idle",
         "states": [{"name": "Idle", "length": 1, "loop": True},
                    {"name": "Shapes", "length": 0.8, "loop": True, "tracks": pulse("Picture", 1.25, 0.8, 0.75)}]},
        {"type": "ShapesManager", "DropObject": "#outline%d" % k}],
        [picture("shape_" + SLOT_SHAPES[k], 0.75, order=3)],
        id="shape%d" % k, pos=(X - 6.5 + 2.6 * col, -2.0 - 2.1 * row)))
shapes_again = again(2, "shapesagain", (X, -1.8), doneWhenShown="#shapesdone")
hand("Shapes", shape_refs, outline_refs[:12], 0.3, shapes_again)

# ---- station 3: counting ----
X = STATION_X[2]
objects.append(background(X, "Counting Room"))
TARGETS = ["Finding11", "Finding22", "Finding31", "Finding42", "Finding51", "Finding63", "Finding72", "Finding81",
           "Finding91"]
ball_home = (X - 6.8, -3.4)
objects.append(obj("Ball Home", [sprite("shape_circle_outline", 0, ghost())], id="ballhome", pos=ball_home,
                   scale=0.7))
# Each level counts its own nine numbers; level 1 is the game as first drawn.
# The cards and the right card's trigger are the same objects at every level:
# only the ducks and the cards' pictures change, and the stage shows the
# child's level (CountingStage).
COUNTS = [list(range(1, 10)), list(range(11, 20)), list(range(4, 21, 2))]
CARD_SIZE = 2.2
DUCK_PITCH = 1.35  # the rows of the higher levels
DUCK_ROW_GAP = 1.5


def in_a_row(count):
    return [((j - (count - 1) / 2) * 1.6, 0) for j in range(count)], 0.55


def ten_and_more(count):
    """Ten in a row and the rest beneath, from the same left end: ten, and count on."""
    rows = [min(count, 10), count - 10] if count > 10 else [count]
    return rows_of(rows, [j * DUCK_PITCH for j in range(10)]), 0.48


def in_pairs(count):
    """Pairs of ducks, five pairs a row: counted two at a time."""
    pairs = count // 2
    rows = [min(pairs, 5) * 2, (pairs - 5) * 2] if pairs > 5 else [pairs * 2]
    xs = [(j // 2) * 2.7 + (j % 2) * 1.05 for j in range(10)]
    return rows_of(rows, xs), 0.45


def rows_of(rows, xs):
    """Places along xs for each row, rows one beneath the other, centred on the first row."""
    width = xs[rows[0] - 1]
    top = (len(rows) - 1) * DUCK_ROW_GAP / 2
    return [(xs[j] - width / 2, top - k * DUCK_ROW_GAP) for k, n in enumerate(rows) for j in range(n)]


LAYOUTS = [in_a_row, ten_and_more, in_pairs]


def card_numbers(count, right_at, highest):
    # The wrong cards are the right count's neighbours.
    wrong = [n for n in (count - 1, count + 1, count + 2, count - 2) if 1 <= n <= highest][:2]
    numbers = wrong[:]
    numbers.insert(right_at, count)
    return numbers


def suffix(level):
    return "" if level == 1 else " Level %d" % level


groups = []
for r_ in range(9):
    count = COUNTS[0][r_]
    right_at = int(TARGETS[r_][-1]) - 1  # the second digit: the right card's place, 1 to 3
    shown, shown_at, wrong_ids = [], [], []
    levels_things = []
    for level, counts in enumerate(COUNTS, start=1):
        places, duck_scale = LAYOUTS[level - 1](counts[r_])
        things = [obj("Duck%d" % (j + 1), [sprite("toy_duck", 1)], pos=at, scale=duck_scale)
                  for j, at in enumerate(places)]
        id_ = "s%dthings%d" % (r_, level)
        kw = {} if level == 1 else {"active": False}
        levels_things.append(obj("Things" + suffix(level), [], things, id=id_, pos=(0.6, 2.6), **kw))
        shown.append("#" + id_)
        shown_at.append(level)
    # Each card holds its picture of every level.
    pictures = [[] for _ in range(3)]
    for level, counts in enumerate(COUNTS, start=1):
        for place, n in enumerate(card_numbers(counts[r_], right_at, 10 if level == 1 else 20)):
            id_ = "s%dcard%dpic%d" % (r_, place, level)
            kw = {} if level == 1 else {"active": False}
            pictures[place].append(picture("number_%d" % n, 0.86, order=1, name="Picture" + suffix(level), id=id_, **kw))
            shown.append("#" + id_)
            shown_at.append(level)
    cards = []
    for place in range(3):
        at = ((place - 1) * 3.6, -2.3)
        if place == right_at:
            cards.append(obj(TARGETS[r_], [{"type": "BoxCollider", "isTrigger": True, "size": [CARD_SIZE, CARD_SIZE]}],
                             pictures[place], id="finding%d" % r_, pos=at))
        else:
            id_ = "s%dcard%d" % (r_, place)
            cards.append(obj("Card", [], pictures[place], id=id_, pos=at))
            wrong_ids.append("#" + id_)
    groups.append(obj("Stage%d" % count, [
        {"type": "Animator", "defaultState": "Idle",
         "states": [{"name": "Idle", "length": 1, "loop": True},
                    {"name": "Pop", "length": 0.5, "next": "Idle",
                     "tracks": sum((pulse("Things" + suffix(lv), 1.15, 0.5) for lv in (1, 2, 3)), [])}],
         "transitions": [{"from": "", "trigger": str(count), "to": "Pop"}]},
        {"type": "CountingStage", "counts": [c[r_] for c in COUNTS], "shown": shown, "shownAt": shown_at,
         "wrongCards": wrong_ids, "cardSize": CARD_SIZE}],
        levels_things + [obj("Cards", [], cards, pos=(0.6, 0))],
        id="stage%d" % r_, pos=(X, CY), active=(r_ == 0)))
objects.extend(groups)
objects.append(obj("Count Ball", [
    {"type": "CircleCollider", "radius": 0.8},
    {"type": "NumbersMan", "DropObject": "#ballhome", "numberanimators": ["#stage%d" % r_ for r_ in range(9)],
     "NumbersParent": ["#stage%d" % r_ for r_ in range(9)]}],
    [picture("toy_ball", 0.62, order=4)], id="countball", pos=ball_home))
# The ninth stage's right card ends the game once the ball is let go on it.
count_again = again(3, "countagain", (X + 0.6, -0.1), pieces=["#countball"], places=["#finding8"], nearness=1.2)
hand("Count", ["#countball"] * 9, ["#finding%d" % r_ for r_ in range(9)], 1.2, count_again)

# ---- station 4: one number to its place ----
X = STATION_X[3]
objects.append(background(X, "Number Room"))
objects.append(obj("Five Ducks", [], [obj("Duck%d" % j, [sprite("toy_duck", 1)], pos=((j - 2) * 1.7, 0), scale=0.6)
                                      for j in range(5)], pos=(X - 1, 3.0)))
# The piece follows the pointer at a 25th of its travel in its frame's units, so its
# frame is scaled 25 and starts at the piece: the piece then follows the finger 1:1.
frame_pos = (X - 4.5, -2.6)
slot_world = (X + 3.5, 0.4)
piece_scale = 0.86 / 25
objects.append(obj("Number Frame", [], [
    obj("Number Place", [sprite("number_5", 1, "#FFFFFF60")],
        pos=((slot_world[0] - frame_pos[0]) / 25, (slot_world[1] - frame_pos[1]) / 25), scale=piece_scale,
        id="numberplace"),
    obj("Number Five", [sprite("number_5", 3), {"type": "BoxCollider", "size": [2.56, 2.56]},
                        {"type": "NumbersManager", "CorrectForm": "#numberplace"}], pos=(0, 0, 0),
        scale=piece_scale, id="numberfive")], pos=frame_pos, scale=(25, 25, 1)))
number_again = again(4, "numberagain", (X - 3.0, -2.0), pieces=["#numberfive"], places=["#numberplace"])
hand("Number", ["#numberfive"], ["#numberplace"], 0.05, number_again)

# ---- station 5: picture puzzles ----
X = STATION_X[4]
objects.append(background(X, "Picture Room", "bg_garden"))
objects.append(obj("Picture Counter", [{"type": "PuzzleManager", "puzzles": ["#picture%d" % p for p in range(4)]}],
                   id="picturecounter"))
PUZZLES = [("house", 2, 1, 2.4, 3.6), ("boat", 3, 1, 1.8, 3.6), ("rocket", 2, 2, 2.4, 2.4), ("farm", 3, 3, 1.8, 1.8)]
# Where each loose piece k starts, from the station's x: out of reading order and at
# uneven heights so the picture never reads assembled, all on the left half, whole
# on screen, clear of the home button and of every slot.
LOOSE = {
    "house": [(-2.2, 0.6), (-6.0, -1.0)],
    "boat": [(-4.3, 0.7), (-1.4, -1.9), (-7.2, -1.4)],
    "rocket": [(-3.5, 2.0), (-5.6, -2.6), (-1.2, -1.3), (-6.9, 1.2)],
    "farm": [(-0.9, 0.4), (-2.6, -1.8), (-5.2, 3.3), (-5.4, -3.7), (-2.7, 2.6), (-4.6, 0.5), (-1.3, -4.1),
             (-7.6, 1.4), (-7.3, -1.4)],
}
puzzle_refs = ["#picture%d" % p for p in range(4)] + ["#picturesdone"]
for p, (name, cols, rows, w, h) in enumerate(PUZZLES):
    centre = (X + 3.0, 0.0)
    kids = []
    n = cols * rows
    for k in range(n):
        c, rr = k % cols, k // cols
        slot = (centre[0] + (c - (cols - 1) / 2) * w, centre[1] + ((rows - 1) / 2 - rr) * h)
        piece_name = "puzzle_%s_%d" % (name, k)
        kids.append(obj(piece_name, [sprite("puzzle_%s_slot_%d" % (name, k), 0)], tag="boxes", pos=slot,
                        id="pz_%s_slot%d" % (name, k)))
    assert len(LOOSE[name]) == n, "every piece of %s needs a starting place" % name
    for k, (dx, y) in enumerate(LOOSE[name]):
        kids.append(obj("puzzle_%s_%d" % (name, k), [
            sprite("puzzle_%s_%d" % (name, k), 2 + k % 2),
            {"type": "BoxCollider", "size": [w, h]},
            {"type": "DragBoxes", "_puzzlemanager": "#picturecounter", "puzzles": puzzle_refs}], pos=(X + dx, y),
            id="pz_%s_piece%d" % (name, k)))
    objects.append(obj("Picture %d" % (p + 1), [], kids, id="picture%d" % p, active=(p == 0)))
objects.append(obj("Pictures Done", [{"type": "Animator", "defaultState": "Cheer", "states": [
    {"name": "Cheer", "length": 1.2, "loop": True, "tracks": pulse("Picture", 1.15, 1.2, 1.6)}]}],
    [picture("star", 1.6, order=1)], id="picturesdone", pos=(X, 0.2), active=False))
# The farm, the last picture, ends the series once its last piece is in.
FARM = [p_ for p_ in PUZZLES if p_[0] == "farm"][0]
pieces_of = lambda name, n: ["#pz_%s_piece%d" % (name, k) for k in range(n)]
slots_of = lambda name, n: ["#pz_%s_slot%d" % (name, k) for k in range(n)]
pictures_again = again(5, "picturesagain", (X - 4.5, 0.0), pieces=pieces_of("farm", FARM[1] * FARM[2]),
                       places=slots_of("farm", FARM[1] * FARM[2]))
hand("Pictures", sum([pieces_of(p_[0], p_[1] * p_[2]) for p_ in PUZZLES], []),
     sum([slots_of(p_[0], p_[1] * p_[2]) for p_ in PUZZLES], []), 0.05, pictures_again)

# ---- station 6: tidy-up ----
X = STATION_X[5]
objects.append(background(X, "Tidy Room"))
objects.append(obj("Trash Counter", [{"type": "TrashindexMAnager"}], id="trashcounter"))
bin_pos = (X + 4.8, -1.6)
objects.append(obj("Bin", [sprite("bin", 1)], id="bin", pos=bin_pos))
objects.append(burst("Trash Poof", "trashpoof", (bin_pos[0], bin_pos[1] + 1.2), "#9BD33C"))
TRASH = ["trash_bottle", "trash_can", "trash_paper", "trash_peel", "trash_apple"]
trash_refs = ["#trash%d" % n for n in range(len(TRASH))] + ["#tidydone"]
for n, t in enumerate(TRASH):
    objects.append(obj(t, [
        sprite(t, 3, None if n == 0 else "#FFFFFF00"),
        {"type": "BoxCollider", "size": [2.2, 2.2]},
        {"type": "moveelements", "trashbin": "#bin", "removeOBJ": trash_refs[:-1], "setactiveTrueObj": trash_refs,
         "newFadeinOBJ": trash_refs, "setactiveFalseObj": trash_refs[:-1], "trashindex": "#trashcounter",
         "trashnameParticle": "#trashpoof"}],
        id="trash%d" % n, pos=(X - 4.5, -1.0), scale=0.8, active=(n == 0)))
objects.append(obj("Tidy Done", [sprite("star", 2, "#FFFFFF00")], id="tidydone", pos=(X - 2, 1.2), scale=1.3,
                   active=False))
tidy_again = again(6, "tidyagain", (X - 2, -2.2), doneWhenShown="#tidydone")
hand("Tidy", trash_refs[:-1], ["#bin"] * len(TRASH), 1.0, tidy_again)


# ---- snapping stations: things onto their places ----
# A thing is grabbed within at least 1.4 units (about 100 px) however small it is drawn.
def grab(scale):
    return r(max(2.3, 1.4 / scale))


# Loose things lie on the grass between the flowers painted into bg_garden.
GRASS_X = [-5.4, -2.2, 0.0, 2.2, 5.5]

def snap_station(x, title, bg, items, particle_color, station, again_at, spot_ghost=None):
    objects.append(background(x, title, bg))
    base = title.replace(" ", "").lower()
    things, spots = [], []
    for i, (sprite_name, scale, start, spot, target_sprite, target_scale) in enumerate(items):
        spot_id = "%sspot%d" % (base, i)
        spot_color = None if target_sprite != sprite_name else (spot_ghost or ghost())
        objects.append(obj("%s Spot %d" % (title, i + 1), [sprite(target_sprite, 0, spot_color)], id=spot_id,
                           pos=(x + spot[0], spot[1]), scale=target_scale))
        particle_id = "%sspark%d" % (base, i)
        objects.append(burst("%s Sparkle %d" % (title, i + 1), particle_id, (x + spot[0], spot[1]), particle_color, 18))
        objects.append(obj("%s %d" % (title, i + 1), [
            sprite(sprite_name, 3),
            {"type": "BoxCollider", "size": [grab(scale), grab(scale)]},
            {"type": "MoveObjectsManager"},
            {"type": "FollowTarget", "traget": ["#" + spot_id], "tragetDistanceOffset": 0.6,
             "DropParticle": "#" + particle_id}], tag="0", pos=(x + start[0], start[1]), scale=scale,
            id="%sthing%d" % (base, i)))
        things.append("#%sthing%d" % (base, i))
        spots.append("#" + spot_id)
    done = again(station, base + "again", (x + again_at[0], again_at[1]), pieces=things, places=spots)
    hand(title, things, spots, 0.05, done)


snap_station(STATION_X[6], "Toy Shelf", "bg_room", [
    ("toy_ball", 0.6, (-6.8, -3.6), (2.1, 1.4), "toy_ball", 0.5),
    ("toy_teddy", 0.6, (-4.6, -3.6), (3.7, 1.4), "toy_teddy", 0.5),
    ("toy_car", 0.6, (-2.4, -3.6), (5.3, 1.4), "toy_car", 0.5),
    ("toy_blocks", 0.6, (-6.8, -1.4), (2.1, -0.6), "toy_blocks", 0.5),
    ("toy_duck", 0.6, (-4.6, -1.4), (3.7, -0.6), "toy_duck", 0.5),
    ("toy_drum", 0.6, (-2.4, -1.4), (5.3, -0.6), "toy_drum", 0.5)], "#FF70A6", 7, (-4.5, -1.0),
    # Over the shelf's coloured books a faint shadow does not read; a darker one does.
    spot_ghost="#2B2D4299")
objects.append(obj("Shelf", [sprite("furniture_shelf", -1)], pos=(STATION_X[6] + 3.7, 0.3), scale=1.55))


# ---- station 8 and 9: rooms to arrange, saved together ----
def room_station(x, title, pieces, first_tag):
    objects.append(background(x, title))
    refs = []
    for i, (sprite_name, at, wobble) in enumerate(pieces):
        w, h = SPRITE_SIZE[sprite_name]
        comps = [{"type": "BoxCollider", "size": [w * 0.9, h * 0.9]}]
        if wobble:
            comps.append({"type": "Animator", "defaultState": "Wobble", "states": [
                {"name": "Wobble", "length": 2, "loop": True, "tracks": pulse("Picture", 1.05, 2)}]})
        comps.append({"type": "MoveObjectsManager"})
        oid = "%s%d" % (title.replace(" ", "").lower(), i)
        refs.append("#" + oid)
        objects.append(obj("%s %s" % (title, sprite_name.split("_")[1].title()), comps,
                           [picture(sprite_name, 1, order=0 if "rug" in sprite_name else 2 + i % 2)], id=oid,
                           tag=str(first_tag + i),
                           pos=(x + at[0], at[1])))
    return refs


SPRITE_SIZE = {"furniture_bed": (4.2, 2.8), "furniture_chair": (2.2, 3.0), "furniture_table": (3.8, 2.6),
               "furniture_lamp": (2.0, 3.4), "furniture_rug": (4.2, 2.4), "furniture_plant": (2.2, 3.2),
               "furniture_shelf": (3.4, 3.2), "furniture_window": (3.2, 3.2), "furniture_clock": (2.2, 2.2),
               "furniture_sofa": (4.4, 2.6), "furniture_picture": (2.4, 2.0), "toy_teddy": (2.56, 2.56)}

# The skirting board of bg_room runs at about y -2.9; a standing piece has its feet,
# the lowest drawn part of its picture, this far below its centre.
FLOOR_Y = -2.9
FEET = {"furniture_bed": 1.22, "furniture_chair": 1.41, "furniture_table": 1.22, "furniture_lamp": 1.61,
        "furniture_plant": 1.51, "furniture_sofa": 1.24, "toy_teddy": 1.18}


def standing(sprite_name):
    return r(FLOOR_Y + FEET[sprite_name])


# Along the floor the pieces stand side by side; the lower right corner is left to
# the save and load buttons.
saved = room_station(STATION_X[7], "Living Room", [
    ("furniture_rug", (-1.0, -3.6), False), ("furniture_sofa", (-4.5, standing("furniture_sofa")), False),
    ("furniture_table", (-0.6, standing("furniture_table")), False),
    ("furniture_lamp", (-7.1, standing("furniture_lamp")), True),
    ("furniture_plant", (4.0, standing("furniture_plant")), True), ("furniture_clock", (1.0, 2.6), False),
    ("furniture_chair", (2.15, standing("furniture_chair")), False)], 1)
saved += room_station(STATION_X[8], "Bedroom", [
    ("furniture_rug", (0.0, -3.6), False), ("furniture_bed", (-3.5, standing("furniture_bed")), False),
    ("furniture_window", (2.5, 2.0), False), ("furniture_picture", (-2.5, 2.6), False),
    ("furniture_lamp", (4.1, standing("furniture_lamp")), True), ("toy_teddy", (1.6, standing("toy_teddy")), True)], 8)
objects.append(obj("House Save", [{"type": "NewSave", "Transforms": saved}], id="housesave"))
# Nothing to finish in a room: the hand only shows that the furniture moves.
for station, x, piece in ((8, STATION_X[7], "#livingroom1"), (9, STATION_X[8], "#bedroom4")):
    hand("Room %d" % station, [piece], [marker("Room %d Hand End" % station, "room%dhandto" % station,
                                               (x - 1.0, -0.6))], 0.3)

snap_station(STATION_X[9], "Garden", "bg_garden", [
    ("sun", 0.5, (GRASS_X[0], -3.6), (7.4, 3.1), "sun", 0.7),
    ("cloud", 0.55, (GRASS_X[1], -3.7), (-2.0, 2.9), "cloud", 0.75),
    ("tree", 0.5, (GRASS_X[2], -3.4), (3.0, -0.8), "tree", 0.9),
    ("flower_pink", 0.6, (GRASS_X[3], -3.5), (-4.4, -1.0), "flower_pink", 0.8),
    ("flower_yellow", 0.6, (GRASS_X[4], -3.5), (-2.4, -1.0), "flower_yellow", 0.8)], "#FFCA3A", 10, (-3.4, -3.6))
snap_station(STATION_X[10], "Farm", "bg_garden", [
    ("animal_cow", 0.5, (GRASS_X[0], -3.6), (1.6, 0.9), "animal_cow", 0.6),
    ("animal_pig", 0.5, (GRASS_X[1], -3.6), (4.2, 0.9), "animal_pig", 0.6),
    ("animal_sheep", 0.5, (GRASS_X[2], -3.6), (6.6, 0.9), "animal_sheep", 0.6),
    ("animal_duck", 0.5, (GRASS_X[3], -3.6), (1.6, -1.0), "animal_duck", 0.6),
    ("animal_horse", 0.5, (GRASS_X[4], -3.6), (4.2, -1.0), "animal_horse", 0.6),
    ("animal_chicken", 0.5, (-6.8, -1.2), (6.6, -1.0), "animal_chicken", 0.6)], "#9BD33C", 11, (-4.5, 0.0))
snap_station(STATION_X[11], "Colours", "bg_room", [
    ("blob_red", 0.55, (-6.8, -3.6), (1.4, 2.2), "swatch_red", 0.9),
    ("blob_yellow", 0.55, (-4.4, -3.6), (3.8, 2.2), "swatch_yellow", 0.9),
    ("blob_blue", 0.55, (-2.0, -3.6), (6.2, 2.2), "swatch_blue", 0.9),
    ("blob_green", 0.55, (-6.8, -1.2), (1.4, -0.6), "swatch_green", 0.9),
    ("blob_purple", 0.55, (-4.4, -1.2), (3.8, -0.6), "swatch_purple", 0.9),
    ("blob_orange", 0.55, (-2.0, -1.2), (6.2, -0.6), "swatch_orange", 0.9)], "#FFFFFF", 12, (-4.4, -2.5))

# ---- station 13: free play with toys ----
X = STATION_X[12]
objects.append(background(X, "Toy Corner"))
objects.append(obj("Toy Box", [sprite("toybox", 0)], id="toybox", pos=(X + 4.5, -2.6), scale=1.2))
CORNER_TOYS = ["toy_ball", "toy_teddy", "toy_car", "toy_blocks", "toy_duck", "toy_drum"]
for i, t in enumerate(CORNER_TOYS):
    objects.append(obj("Corner " + t.split("_")[1].title(), [
        sprite(t, 2 + i % 2), {"type": "BoxCollider", "size": [2.3, 2.3]}, {"type": "MoveObjectsManager"}],
        tag=str(20 + i), pos=(X - 6 + (i % 3) * 3.2, 1.8 - (i // 3) * 3.4), scale=0.7, id="cornertoy%d" % i))
# Every toy let go inside the box (within about its half width) puts the corner away.
corner_toys = ["#cornertoy%d" % i for i in range(len(CORNER_TOYS))]
corner_again = again(13, "corneragain", (X - 3.5, 0.0), pieces=corner_toys, places=["#toybox"] * len(CORNER_TOYS),
                     nearness=1.8)
hand("Toy Corner", corner_toys, ["#toybox"] * len(CORNER_TOYS), 1.8, corner_again)

# ---- UI ----
# (label, icon, what the guide says when the station opens)
STATIONS = [("Slide", "tile_5"), ("Shapes", "shape_star"), ("Count", "number_3"), ("Number", "number_5"),
            ("Pictures", "pic_house"), ("Tidy up", "bin"), ("Toy shelf", "toy_teddy"), ("Living room", "furniture_sofa"),
            ("Bedroom", "furniture_bed"), ("Garden", "flower_pink"), ("Farm", "animal_cow"), ("Colours", "blob_red"),
            ("Toy corner", "toy_ball")]
STATION_VOICES = ["guide_slide", "guide_shapes", "guide_count", "guide_number", "guide_pictures", "guide_tidy",
                  "guide_shelf", "guide_room", "guide_room", "guide_garden", "guide_farm", "guide_colours",
                  "guide_toybox"]
assert len(STATION_VOICES) == len(STATIONS)
PANELS = ["panel_yellow", "panel_blue", "panel_green", "panel_pink", "panel_purple", "panel_orange"]


def click(*bindings):
    """A button that clicks before it does anything else."""
    return button(bind("#click", "AudioSource", "play"), *bindings)


def room_buttons_state(n):
    return "Room" if n in ROOM_SAVE_STATIONS else "Hidden"


start_children = [
    obj("Backdrop", [stretched(), image("bg_room", False)]),
    obj("Title", [rect((60, 300), (520, 110)), image("banner_purple", False)],
        [obj("Label", [rect((0, -4), (500, 90)), text("Play House", 60)])]),
    # The house always leads to the hub, as in the Play Zone; the arrow goes back to the station list.
    obj("MainMenuButton", [rect((-560, 290), (130, 130)), image("button_home"),
                           click(bind("#strip", "MenuElementsMove", "mainmenu", "MenuScene"))], id="mainmenubutton"),
]
for n, (label, icon) in enumerate(STATIONS, start=1):
    col, row = (n - 1) % 5, (n - 1) // 5
    pos = (-470 + col * 235, 150 - row * 190) if row < 2 else (-235 + col * 235, 150 - row * 190)
    start_children.append(obj("Station%d" % n, [
        rect(pos, (215, 170)), image(PANELS[(n - 1) % len(PANELS)]),
        click(bind("#strip", "MenuElementsMove", "gotoScenes", n),
              bind("#stationcanvas", "Animator", "play", room_buttons_state(n)), bind("#guide", "Guide", "Say", n))],
        [obj("Icon", [rect((0, 20), (100, 100)), image(icon, False, preserveAspect=True)]),
         obj("Label", [rect((0, -52), (190, 36)), text(label, 26, INK)])], id="station%d" % n))

# The mini-games have a strip of their own, left to through the blink.
start_children.append(obj("MiniGames", [
    rect((470, -230), (215, 170)), image("panel_blue"),
    click(bind("#strip", "MenuElementsMove", "mainmenu", "MiniGamesHome"))],
    [obj("Icon", [rect((0, 20), (100, 100)), image("balloon_red", False, preserveAspect=True)]),
     obj("Label", [rect((0, -52), (190, 36)), text("Mini games", 26, INK)])]))

objects.append(obj("StartCanvas", [canvas(),
                                   {"type": "RectTransform"}], start_children, id="startcanvas"))

active_track = lambda v: [{"property": "active", "path": "RoomButtons", "keys": [{"time": 0, "value": bool(v)}]}]
objects.append(obj("StationCanvas", [
    canvas(sortingOrder=1),
    {"type": "RectTransform"},
    {"type": "Animator", "defaultState": "Hidden",
     "states": [{"name": "Hidden", "length": 1, "loop": True, "tracks": active_track(0)},
                {"name": "Room", "length": 1, "loop": True, "tracks": active_track(1)}]}], [
    obj("MainPageButton", [rect((-560, 290), (130, 130)), image("button_back"),
                           click(bind("#strip", "MenuElementsMove", "mainpage"),
                                 bind("#stationcanvas", "Animator", "play", "Hidden"), bind("#guide", "Guide", "Hush"))],
        id="mainpagebutton", active=False),
    obj("RoomButtons", [stretched()], [
        obj("Save", [rect((480, -170), (260, 110)), image("button_save"),
                     click(bind("#housesave", "NewSave", "Save"))]),
        obj("Load", [rect((480, -295), (260, 110)), image("button_load"),
                     click(bind("#housesave", "NewSave", "Load"))])], active=False)],
    id="stationcanvas"))

objects.append(obj("Guide", [{"type": "AudioSource", "playOnAwake": False},
                            {"type": "Guide", "clips": ["guide_playhouse"] + STATION_VOICES, "atStart": [0]}],
                   id="guide"))
# A game played again comes back to its station.
objects.append(obj("Reopen", [{"type": "ReopenStation", "stations": ["#station%d" % n for n in range(1, len(STATIONS) + 1)]}]))

objects.append(obj("Overlay", [canvas(sortingOrder=10), {"type": "RectTransform"}], [
    obj("Blink", [stretched(),
                  {"type": "Image", "color": "#00000000", "raycastTarget": False}], id="blink")]))


write_scene(objects)
