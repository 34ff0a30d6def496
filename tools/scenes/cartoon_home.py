#!/usr/bin/env python3
# Writes the cartoon room (assets/scenes/CartoonHome.json): one screen that the
# chosen cartoon draws into, a row of cartoon buttons, pause and play, the
# length and position of the cartoon, the no-connection panel and Home:
# python3 tools/scenes/cartoon_home.py assets/scenes/CartoonHome.json
from scene_kit import INK, bind, button, canvas, centred, image, obj, stretched, text, write_scene

SCREEN = "cartoon_screen"  # the texture every player draws into and the screen shows

# The room's cartoons by button: (picture, packaged clip or None, path on the cartoon host or None).
# Entries 2, 3 and 4 play from the network; the room's logic expects that of them. Their buttons
# show only when a cartoon host is configured (CartoonTile), so the packaged ones come first in the row.
CARTOONS = [
    ("thumb_counting", "cartoon_counting", None),
    ("thumb_alphabet", "cartoon_alphabet", None),
    ("thumb_farm", None, "farm_song.webm"),
    ("thumb_colours", None, "colour_song.webm"),
    ("thumb_shapes", None, "shape_song.webm"),
    ("thumb_animals", "cartoon_animals", None),
]
ROW = [0, 1, 5, 2, 3, 4]  # the buttons' order from the left


def player(k, clip, path):
    p = {"type": "VideoPlayer", "enabled": k == 0, "targetTexture": SCREEN, "playOnAwake": True}
    if clip:
        p.update({"source": "clip", "clip": clip})
    else:
        p.update({"source": "url"})  # the address comes from the setting, through its tile
    return obj("Cartoon%d" % k, [p], id="cartoon%d" % k)


objects = [obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#283163"}],
               tag="MainCamera", pos=(0, 0, -10))]
objects.append(obj("Say What To Do", [{"type": "AudioSource", "clip": "say_cartoons", "playOnAwake": True}]))
objects.append(obj("Click", [{"type": "AudioSource", "clip": "fx_click", "playOnAwake": False, "volume": 0.8}],
                   id="click"))
objects += [player(k, clip, address) for k, (_, clip, address) in enumerate(CARTOONS)]
objects.append(obj("Loading", [{"type": "VideoPlayer", "enabled": False, "source": "clip", "clip": "cartoon_loading",
                                "targetTexture": SCREEN, "playOnAwake": False, "isLooping": True}], id="loading"))
objects.append(obj("Controller", [{"type": "VideoPlayerController", "videoplayer": ["#cartoon%d" % k
                                                                                    for k in range(len(CARTOONS))],
                                   "LoadingPlayer": "#loading", "MainLoadingScreen": "#screen",
                                   "noConnection": "#noconnection"}], id="controller"))


def click(*bindings):
    return button(bind("#click", "AudioSource", "play"), *bindings)


def picture_button(name, pos, size, sprite_name, *bindings, extra=()):
    return obj(name, [centred(pos, size), image(sprite_name, preserveAspect=True), click(*bindings)] + list(extra))


def thumb(slot, k):
    picture, _, path = CARTOONS[k]
    tile = [{"type": "CartoonTile", "player": "#cartoon%d" % k, "path": path}] if path else []
    return picture_button("Cartoon Button %d" % k, (-500 + 200 * slot, -265), (170, 170), picture,
                          bind("#controller", "VideoPlayerController", "ChangeVideo", k), extra=tile)


thumbs = [thumb(slot, k) for slot, k in enumerate(ROW)]

objects.append(obj("Canvas", [canvas(), {"type": "RectTransform"}], [
    obj("Background", [stretched(), image("bg_night", False)]),
    obj("Screen Frame", [centred((-60, 75), (836, 486)), image("panel_white", False)]),
    obj("Screen", [centred((-60, 75), (800, 450)), {"type": "RawImage", "texture": SCREEN, "raycastTarget": False}],
        id="screen"),
    obj("No Connection", [centred((-60, 75), (400, 240)), image("no_connection", False)], [
        obj("Label", [centred((0, -150), (520, 50)), text("No internet connection", 34)])],
        id="noconnection", active=False),
    obj("Times", [{"type": "Duration", "videoPlayer": "#cartoon0", "durationtext": "#length",
                   "Remaintime": "#position"}], [
        obj("Position", [centred((520, 250), (200, 44)), text("00:00", 34)], id="position"),
        obj("Length", [centred((500, 205), (320, 44)), text("        / 00:00", 28)], id="length")], id="times"),
    # Pause holds the picture and the time; stop goes back to the start.
    picture_button("Pause", (445, 95), (115, 115), "button_pause",
                   bind("#controller", "VideoPlayerController", "HoldVideos")),
    picture_button("Stop", (575, 95), (115, 115), "button_stop",
                   bind("#controller", "VideoPlayerController", "PauseVideos")),
    picture_button("Play", (510, -55), (150, 150), "button_play",
                   bind("#controller", "VideoPlayerController", "ResumeVideos")),
    *thumbs,
    picture_button("Home", (-560, 290), (130, 130), "button_home", bind("#times", "Duration", "StopVideo")),
]))

write_scene(objects)
