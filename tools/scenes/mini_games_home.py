#!/usr/bin/env python3
# Writes the mini-games strip (assets/scenes/MiniGamesHome.json): six game
# stations at the camera's snap points, panned with the finger, and a seventh
# that leads to the solar system.
#   python3 tools/scenes/mini_games_home.py assets/scenes/MiniGamesHome.json
# solar_system_home.py writes the solar system's own scene with scene().
import sys

from scene_kit import LETTERS, bind, burst, canvas, image, obj, rect, write_scene
from scene_kit import sprite as kit_sprite

# The camera snaps to these x after a release; its height never changes.
STATION_X = [20.16, 40.57, 60.95, 81.09, 101.01, 121.5, 142.0, 162.45]
CY = -0.3084111
# What each game station says when the strip stops on it, in station order.
STATION_VOICES = ["mg_say_balloons", "mg_say_alphabet", "mg_say_cars", "mg_say_kids", "mg_say_vehicles",
                  "mg_say_piano"]


def sprite(name, order=0, color=None, enabled=True, glowing=False):
    c = kit_sprite(name, order, color)
    if not enabled:
        c["enabled"] = False
    if glowing:
        c["shader"] = "SpriteGlowing"
    return c


# The cameras' glow: what a scene wants noticed (the answer's picture, the planet shown) carries the
# glowing sprite shader.
GLOW = {"type": "SelectiveGlow", "compositeShader": "GlowComposite", "renderGlowShader": "GlowReplace",
        "blurShader": "GlowBlur", "fastBlurShader": "GlowFastBlur", "SampleDivision": 8, "Intensity": 4}


def states(*s, transitions=None, default=None):
    c = {"type": "Animator", "states": list(s)}
    if default:
        c["defaultState"] = default
    if transitions:
        c["transitions"] = transitions
    return c


def state(name, length=1, loop=False, next_=None, tracks=None):
    s = {"name": name, "length": length, "loop": loop}
    if next_:
        s["next"] = next_
    if tracks:
        s["tracks"] = tracks
    return s


def track(prop, path, keys):
    return {"property": prop, "path": path, "keys": [{"time": t, "value": v} for t, v in keys]}


def bob(path, base, lift=0.12, length=1.6):
    return [track("localPosition", path, [(0, [0, base, 0]), (length / 2, [0, base + lift, 0]), (length, [0, base, 0])])]


def shake(path, base_y=0):
    keys = [(0, [0, base_y, 0])]
    for i, dx in enumerate([-0.25, 0.25, -0.2, 0.2, -0.1, 0]):
        keys.append((0.06 * (i + 1), [dx, base_y, 0]))
    return [track("localPosition", path, keys)]


def background(x, name, sprite_name):
    return obj(name, [sprite(sprite_name, -10)], pos=(x, CY), scale=1.42)


# ---- UI ----
def button(name, pos, sprite_name, *bindings, id_=None):
    kw = {"id": id_} if id_ else {}
    return obj(name, [rect(pos, (130, 130)), image(sprite_name),
                      {"type": "Button", "onClick": [bind("#click", "AudioSource", "play")] + list(bindings)}], **kw)


def go_to(scene_name):
    return bind("#door", "MenuElementsMove", "mainmenu", scene_name)


def ui(buttons):
    return [
        obj("Buttons", [canvas(), {"type": "RectTransform"}], buttons),
        obj("Overlay", [canvas(sortingOrder=10), {"type": "RectTransform"}], [
            obj("Blink", [rect((0, 0), (0, 0), anchorMin=[0, 0], anchorMax=[1, 1]),
                          image(color="#00000000", raycast=False)], id="blink")]),
    ]


def common(guide_clips, at_start):
    """What every mini-games scene holds; the guide says `at_start` of its clips on opening."""
    house = {
        "type": "SavehomeAudio",
        "kidsCheering": "fx_cheer",
        "AlphabetSaying": ["letter_" + c for c in LETTERS],
        "findLetterAlphabet": ["find_" + c for c in LETTERS],
        "drag": "fx_drag",
        "drop": "fx_drop",
        "BalloonPop": "fx_balloon_pop",
        "pianoKeys": ["piano_" + n for n in PIANO_NOTES],
    }
    return [
        obj("House Sounds", [{"type": "AudioSource", "playOnAwake": False}, house]),
        obj("Guide", [{"type": "AudioSource", "playOnAwake": False},
                      {"type": "Guide", "clips": guide_clips, "atStart": at_start}], id="guide"),
        obj("Click", [{"type": "AudioSource", "clip": "fx_click", "playOnAwake": False, "volume": 0.8}], id="click"),
        # Leaves the scene through the blink. Its camera is its own, never drawn:
        # the strip's camera belongs to CameraMoveTouch alone.
        obj("Door", [{"type": "Camera", "enabled": False},
                     {"type": "MenuElementsMove", "CanvasToSetactiveFalse": "#doorway", "blink": "#blink", "_cam": "#door",
                      "MainMenuButton": "#doorway", "MainPageButton": "#doorway"}], id="door", pos=(0, 0, -10)),
        obj("Doorway", id="doorway", active=False),
    ]


PIANO_NOTES = ["C4", "Cs4", "D4", "Ds4", "E4", "F4", "Fs4", "G4", "Gs4", "A4", "As4", "B4",
               "C5", "Cs5", "D5", "Ds5", "E5", "F5", "Fs5", "G5", "Gs5", "A5", "As5", "B5", "C6"]
HOME_BUTTON = ((-560, 290), "button_home")


# ---- the hand hint ----
def hand(objects, name, froms, tos, nearness=0.3):
    """After a while without a touch a hand glides from each `froms` to its `tos`
    (the first pair on screen); its fingertip lands on them."""
    objects.append(obj(name + " Hand", [sprite("guide_hand", 30),
                                        {"type": "IdleHand", "from": froms, "to": tos, "nearness": nearness,
                                         "offset": [0.16, -0.74, 0]}], scale=0.8))


def marker(objects, name, id_, pos):
    objects.append(obj(name, [], id=id_, pos=pos))
    return "#" + id_


# ---- station 1: letter balloons ----
LETTER_PICTURES = ["colorpic_red", "animal_bear", "animal_cat", "animal_dog", "animal_elephant", "animal_fish",
                   "animal_giraffe", "animal_horse", "mg_icecream", "mg_jam", "mg_kite", "animal_lion", "animal_monkey",
                   "mg_nest", "animal_owl", "animal_pig", "mg_crown", "animal_rabbit", "animal_snake", "animal_tiger",
                   "mg_umbrella", "mg_van", "animal_whale", "mg_xylophone", "mg_yoyo", "animal_zebra"]
BALLOON_COLORS = ["red", "blue", "yellow", "green"]


def letter_balloons(objects, X):
    objects.append(background(X, "Balloon Sky", "mg_sky"))
    objects.append(obj("Find Letter", [sprite("letter_A", 2)], id="findthisletter", pos=(X, 3.4), scale=0.55))
    objects.append(obj("Backdrop", [sprite("bg_playzone", 5, "#FFFFFF00")], id="panelforsound", pos=(X, CY), scale=1.42))
    objects.append(obj("Board", [sprite("mg_board", 6),
                                 states(state("Idle", 1, True), state("Board", 0.5, False, "Idle", [
                                     track("localScale", "", [(0, [0.2, 0.2, 1]), (0.5, [1, 1, 1])])]),
                                        default="Idle")], [
        obj("Picture", [sprite("colorpic_red", 7, enabled=False, glowing=True)], id="panelimg", pos=(0, 0.6), scale=0.85),
        obj("Caption", [sprite("mg_word_A", 7, enabled=False)], id="paneltext", pos=(0, -1.45), scale=0.8)],
        id="board", pos=(X, 0.7), active=False))
    objects.append(burst("Balloon Burst", "balloonburst", (X, 0), "#FF70A6", 36))
    balloons = []
    for k in range(4):
        balloons.append(obj("Balloon%d" % (k + 1), [
            sprite("balloon_" + BALLOON_COLORS[k], 3),
            {"type": "BoxCollider", "size": [2.0, 2.9], "enabled": False},
            {"type": "CircleCollider", "radius": 1.0, "offset": [0, 0.35], "enabled": False},
            {"type": "BaloonAlphabetClickManager", "_touchLetterManager": "#letters"},
            {"type": "BalloonPopup", "eachBalloon": "#balloon%d" % k, "balloonpopupFX": "#balloonburst"}],
            [obj("Letter", [sprite("letter_A", 4)], id="answer%d" % k, pos=(0, 0.35), scale=0.55)],
            id="balloon%d" % k, pos=(-5.4 + 3.6 * k, -1.7), scale=0.95))
    # Below the view until the first question flies them in.
    objects.append(obj("Balloons", [states(state("Idle", 1, True),
                                           state("Fly", 1, False, "Idle", [
                                               track("localPosition", "", [(0, [X, -10, 0]), (1, [X, 0, 0])])]),
                                           transitions=[{"from": "", "trigger": "BallonsFlying", "to": "Fly"}],
                                           default="Idle")], balloons, id="balloonsflying", pos=(X, -10)))
    objects.append(obj("Letters", [{
        "type": "TouchLetterManager",
        "_letterToShow": ["letter_" + c for c in LETTERS],
        "letterText": ["mg_word_" + c for c in LETTERS],
        "_letterIMG": LETTER_PICTURES,
        "_findThisletter": "#findthisletter",
        "_answerLetters": ["#answer%d" % k for k in range(4)],
        "PanelIMG": "#panelimg", "PanelText": "#paneltext",
        "_baloons": ["#balloon%d" % k for k in range(4)],
        "_boxCollider": ["#balloon%d" % k for k in range(4)],
        "_circleCollider": ["#balloon%d" % k for k in range(4)],
        "PanelForsound": "#panelforsound", "BoardAnim": "#board", "Board": "#board",
        "BallonsFlying": "#balloonsflying"}], id="letters"))


# ---- station 2: the alphabet board ----
def alphabet_board(objects, X):
    objects.append(background(X, "Alphabet Room", "bg_playzone"))
    refs = []
    for i in range(26):
        col, row = i % 9, i // 9
        cols = 9 if row < 2 else 8
        x = X + (col - (cols - 1) / 2) * 1.9
        y = 2.6 - row * 2.6
        objects.append(obj(str(i), [sprite("letter_" + LETTERS[i], 2),
                                    {"type": "BoxCollider", "size": [4.2, 4.2]},
                                    {"type": "AlphabetSoundManager", "_scalemanager": "#alphabetscale"}],
                           id="abc%d" % i, pos=(x, y), scale=0.4348))
        refs.append("#abc%d" % i)
    objects.append(obj("Alphabet Growth", [{"type": "ScaleManager", "objects": refs}], id="alphabetscale"))
    hand(objects, "Alphabet", [marker(objects, "Alphabet Hand Start", "abchandfrom", (X - 5.0, -4.3))], ["#abc18"])


# ---- station 3: find the car ----
CAR_COLORS = ["red", "orange", "yellow", "lime", "green", "teal", "blue", "purple", "pink", "brown"]


def find_the_car(objects, X):
    objects.append(background(X, "Car Park", "bg_garden"))
    # The star breathes between scale 7 and 8 under a parent that makes that a star's size.
    objects.append(obj("Garage Star", [], [obj("Star", [{"type": "IdleFindCar"}], [
        obj("Shine", [sprite("star", 1)], scale=0.025)])], pos=(X + 3.4, 2.6), scale=(4.0, 4.0, 1)))
    objects.append(obj("Question", [sprite("mg_garage_red", 2),
                                    states(state("Idle", 1, True),
                                           state("Gone", 0.6, False, "Idle", [track("localScale", "", [
                                               (0, [1, 1, 1]), (0.3, [0.1, 0.1, 1]), (0.6, [1, 1, 1])])]),
                                           transitions=[{"from": "", "trigger": "Questiongone", "to": "Gone"}],
                                           default="Idle")], id="question", pos=(X, 2.0)))
    objects.append(burst("Car Cheer", "carcheer", (X + 3, 2.0), "#FFCA3A", 40))
    ids = ["car%d" % d for d in range(4)]
    for d in range(4):
        objects.append(obj(str(d + 1), [
            {"type": "BoxCollider", "size": [3.3, 2.1], "enabled": False},
            {"type": "CircleCollider", "radius": 1.3, "isTrigger": True},
            states(state("Idle", 1, True), state("Wrong", 0.4, False, "Idle", shake("Picture")),
                   transitions=[{"from": "", "trigger": "wrong%d" % (d + 1), "to": "Wrong"}], default="Idle"),
            {"type": "CarFindGame", "AnswerSprites": ["mg_garage_" + c for c in CAR_COLORS],
             "CorrectSprites": ["mg_car_" + c for c in CAR_COLORS], "AnswerRenderer": "#question",
             "CorrectRenderer": ["#carpicture%d" % k for k in range(4)], "Colliders": ["#" + i for i in ids],
             "circleCillers": ["#" + i for i in ids], "AnimationsForWrong": ["#" + i for i in ids],
             "QuestionSpriteAnimation": "#question", "correctparticle": "#carcheer"},
            {"type": "TagForReturn"}],
            [obj("Picture", [sprite("mg_car_red", 3)], id="carpicture%d" % d, scale=1.0)],
            id=ids[d], tag="FindCar", pos=(X - 6.0 + 4.0 * d, -2.6)))


# ---- station 4: find the kid ----
def find_the_kid(objects, X):
    objects.append(background(X, "Playground", "bg_garden"))
    objects.append(obj("Big Tree", [sprite("tree", 1)], pos=(X + 4.5, 0.6), scale=1.3))
    objects.append(obj("Toy Box", [sprite("toybox", 1)], pos=(X - 4.8, -2.4), scale=0.9))
    spots = [(-6.5, 1.2), (-2.0, -2.6), (1.8, 1.0), (6.2, -2.5)]
    for k, (dx, y) in enumerate(spots):
        objects.append(obj("Kid%d" % (k + 1), [sprite("mg_kid_%d" % k, 3 + k),
                                               {"type": "BoxCollider", "size": [2.0, 3.2]},
                                               {"type": "FindKidDragManager"}, {"type": "TagForReturn"}],
                           tag="FindKid", pos=(X + dx, y), id="kid%d" % k))
    hand(objects, "Playground", ["#kid1"], [marker(objects, "Playground Hand End", "kidhandto", (X + 1.0, -1.0))])


# ---- station 5: the vehicle parade ----
VEHICLES = ["mg_plane", "mg_helicopter", "mg_bus", "mg_train", "mg_sailboat", "mg_ship"]
VEHICLE_Y = [1.2, 1.0, -2.0, -1.9, -2.2, -2.2]


def vehicle_parade(objects, X):
    objects.append(background(X, "Road", "mg_road"))
    objects.append(obj("Signal", [sprite("mg_light_go", 2)], id="signal", pos=(X - 6.8, -0.6)))
    objects.append(burst("Go Burst", "goburst", (X, 0), "#FFCA3A", 30))
    objects.append(burst("Go Stars", "gostars", (X, 0), "#FF70A6", 20))
    objects.append(obj("Smoke", [{"type": "ParticleEffect", "playOnAwake": False, "loop": True, "duration": 1, "rate": 25,
                                  "burstCount": 0, "startSpeed": 0.6, "startSize": 0.35, "lifetime": 1.0,
                                  "startColor": "#A7B1BEC0"}], id="smoke", pos=(X, 0)))
    ids = []
    for v, name in enumerate(VEHICLES):
        vid = "vehicle%d" % v
        ids.append(vid)
        objects.append(obj(name.split("_")[1].title(), [
            {"type": "BoxCollider", "size": [3.6, 2.4], "enabled": v == 0},
            states(state("Idle", 1.6, True, tracks=bob("Picture", 0)), default="Idle"),
            {"type": "mouseDownUp", "particle": "#goburst", "partcile2": "#gostars", "particle3": "#smoke"}],
            [obj("Picture", [sprite(name, 3)])], id=vid, pos=(X - 1.0, VEHICLE_Y[v]), active=v == 0))
    start = marker(objects, "Road Hand Start", "roadhandfrom", (X + 3.5, -4.2))
    hand(objects, "Road", [start] * len(ids), ["#" + i for i in ids])
    objects.append(obj("Parade", [{"type": "AirGroundSeaManager", "_vehicles": ["#" + i for i in ids],
                                   "_animators": ["#" + i for i in ids], "_colliders": ["#" + i for i in ids],
                                   "_lights": "#signal", "lightsSprite": ["mg_light_wait", "mg_light_go"],
                                   "_particle": "#goburst", "_particle2": "#gostars", "_particle3": "#smoke"}]))


# ---- station 6: the piano ----
WHITE = [0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24]
SONGS = [("17i", "song_abc"), ("18i", "song_mary"), ("19i", "song_numbers")]


def piano(objects, X):
    objects.append(background(X, "Music Room", "bg_room"))
    width = 1.12
    left = X - (len(WHITE) - 1) / 2 * width
    glows = {}
    for n in range(25):
        if n in WHITE:
            i = WHITE.index(n)
            x, y, pic, w, h, order = left + i * width, -1.7, "key_white", width, 4.0, 2
        else:
            i = WHITE.index(n - 1)
            x, y, pic, w, h, order = left + (i + 0.5) * width, -0.9, "key_black", 0.72, 2.5, 5
        glows[n] = "#glow%d" % n
        objects.append(obj(str(n), [sprite(pic, order), {"type": "BoxCollider", "size": [1.0, 4.0]},
                                    {"type": "PianoSoundManaer", "pianomanager": "#piano"}],
                           [obj("Glow", [sprite("key_glow", order + 1, "#FFFFFF33")], id="glow%d" % n)],
                           pos=(x, y), scale=(w, h / 4.0, 1), id="key%d" % n))
    hand(objects, "Piano", [marker(objects, "Piano Hand Start", "pianohandfrom", (X + 2.0, -4.6))], ["#key14"])
    objects.append(obj("Piano", [{"type": "PianoManager", "WhiteKeys": [glows[n] for n in range(25)],
                                  "BlackKeys": [glows[n] for n in range(25) if n not in WHITE]}], id="piano"))
    for s, (name, clip) in enumerate(SONGS):
        objects.append(obj("Melody%d" % (s + 1), [{"type": "AudioSource", "clip": clip, "playOnAwake": False}],
                           id="melody%d" % s))
    labels = ["A B C", "Mary", "1 2 3"]
    for s, (name, _) in enumerate(SONGS):
        objects.append(obj(name, [sprite("button_music", 3), {"type": "CircleCollider", "radius": 0.95},
                                  {"type": "PianoMusicManager", "_audiosource1": "#melody0", "_audiosource2": "#melody1",
                                   "_audiosource3": "#melody2"}],
                           [obj("Label", [sprite("mg_word_song%d" % s, 4)], pos=(0, -1.05), scale=0.5)],
                           pos=(X - 1.5 + 2.6 * s, 2.75)))


# ---- station 7: the way to the planets ----
def planets_station(objects, X):
    objects.append(background(X, "Space Door", "mg_space"))
    for k, (name, dx, dy, s) in enumerate([("mg_sun_big", -5.5, 1.2, 1.4), ("mg_planet_earth", -1.0, 1.8, 0.8),
                                           ("mg_planet_saturn", 3.4, 1.2, 0.9), ("mg_planet_mars", 6.0, -1.8, 0.6),
                                           ("mg_planet_jupiter", 0.8, -2.2, 1.0)]):
        objects.append(obj("Space %d" % (k + 1), [sprite(name, 1)], pos=(X + dx, dy), scale=s))


# ---- station 8: the launch pad, so the strip's far end also rests on a whole picture ----
def launch_pad(objects, X):
    objects.append(background(X, "Launch Pad", "mg_space"))
    objects.append(obj("Rocket", [sprite("puzzle_rocket", 2)], pos=(X - 2.5, -0.6), scale=1.0))
    for k, (name, dx, dy, s) in enumerate([("mg_planet_earth", 3.6, 2.0, 0.7), ("mg_planet_mars", 5.2, -2.0, 0.5),
                                           ("mg_sun_big", -6.2, -2.6, 0.8)]):
        objects.append(obj("Pad Sky %d" % (k + 1), [sprite(name, 1)], pos=(X + dx, dy), scale=s))


def strip():
    objects = [obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#BFE9E4"},
                                   {"type": "CameraMoveTouch"}, GLOW],
                   id="cam", tag="MainCamera")]
    objects[0]["position"] = [STATION_X[0], CY, -10]
    # The strip's welcome, then the first game's instruction; each other game
    # says its own when the strip comes to rest on it.
    objects += common(["mg_say_strip"] + STATION_VOICES, [0, 1])
    objects.append(obj("Station Voices", [{"type": "StationVoice", "guide": "#guide", "watched": "#cam",
                                           "stationX": STATION_X[:len(STATION_VOICES)],
                                           "clips": list(range(1, len(STATION_VOICES) + 1))}]))
    letter_balloons(objects, STATION_X[0])
    alphabet_board(objects, STATION_X[1])
    find_the_car(objects, STATION_X[2])
    find_the_kid(objects, STATION_X[3])
    vehicle_parade(objects, STATION_X[4])
    piano(objects, STATION_X[5])
    planets_station(objects, STATION_X[6])
    launch_pad(objects, STATION_X[7])
    objects += ui([
        button("Home", HOME_BUTTON[0], HOME_BUTTON[1], bind("#door", "MenuElementsMove", "mainmenu", "MenuScene")),
        button("Back", (-410, 290), "button_back", go_to("PlayRoomHome")),
        button("Listen", (-260, 290), "button_sound", bind("#guide", "Guide", "SayAgain")),
        button("Planets", (530, 270), "mg_button_planets", go_to("SolarSystemHome")),
    ])
    return objects


# ---- the solar system, a scene of its own ----
PLANETS = ["mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune"]


def solar():
    objects = [obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#283163"}, GLOW],
                   tag="MainCamera", pos=(0, 0, -10)),
               obj("Space", [sprite("mg_space", -10), {"type": "ScaleManagement"}], pos=(-0.3, 0))]
    objects += common(["mg_say_solar"], [0])
    objects.append(obj("Sun", [sprite("mg_sun_big", 0, glowing=True)], pos=(-9.2, 0.8), scale=2.2))
    refs = []
    for p, name in enumerate(PLANETS):
        objects.append(obj(name.title(), [sprite("mg_planet_" + name, 2, glowing=True),
                                          states(state("Spin", 2, True, tracks=[track("localScale", "", [
                                              (0, [2.2, 2.2, 1]), (1, [2.35, 2.35, 1]), (2, [2.2, 2.2, 1])])]),
                                                 default="Spin")],
                           id="planet%d" % p, pos=(1.0, 1.0), scale=2.2, active=False))
        objects.append(obj(name.title() + " Name", [{"type": "AudioSource", "clip": "planet_" + name,
                                                    "playOnAwake": False}], id="planetname%d" % p))
        refs.append("#planet%d" % p)
    objects.append(obj("Solar", [{"type": "SolarManager", "planets": refs}], id="solar"))
    picks = []
    for p, name in enumerate(PLANETS):
        picks.append(obj(name.title() + " Button", [
            rect((-525 + 150 * p, -270), (140, 140)), image("mg_planet_" + name, preserveAspect=True),
            {"type": "Button", "onClick": [
                bind("#solar", "SolarManager", "SetactivePlanets", p),
                bind("#planetname%d" % p, "AudioSource", "play")]}], id="planetbutton%d" % p))
    # The hand rests above the row and points at the Earth.
    picks += [obj("Hand Start", [rect((-120, -120), (10, 10))], id="solarhandfrom"),
              obj("Hand", [rect((-120, -120), (96, 120)), image("guide_hand", False),
                           {"type": "IdleHand", "from": ["#solarhandfrom"], "to": ["#planetbutton2"],
                            "offset": [12, -55, 0]}])]
    objects += ui(picks + [
        button("Home", HOME_BUTTON[0], HOME_BUTTON[1], bind("#door", "MenuElementsMove", "mainmenu", "MenuScene")),
        button("Back", (-410, 290), "button_back", go_to("MiniGamesHome")),
        button("Listen", (-260, 290), "button_sound", bind("#guide", "Guide", "SayAgain")),
    ])
    return objects


if __name__ == "__main__":
    write_scene(strip(), sys.argv[1])
