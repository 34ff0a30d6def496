#!/usr/bin/env python3
# Writes the gallery scene (assets/scenes/Gallery.json): the daily fortune
# under its row of stars, the daily picture and quiz picture, the server's
# date in words, the child's saved paintings, a Home button and the
# grown-ups' gate in front of the message's link:
#   python3 tools/scenes/gallery.py assets/scenes/Gallery.json
from scene_kit import INK, bind, button, canvas, gate_card, image, obj, rect, sprite, stretched, text, write_scene

FRAMES_PER_PAGE = 4
CLICK = bind("#click", "AudioSource", "play")


def ui(name, pos, size, components=(), children=(), **kw):
    return obj(name, [rect(pos, size)] + list(components), list(children), **kw)


def tap(*bindings):
    return button(CLICK, *bindings)


def label(value, size, pos, box, color=INK):
    return ui("Label", pos, box, [text(value, size, color)])


# ---- the fortune: stars and the typed text ----

def fortune_panel():
    stars = []
    for i in range(5):
        x = (i - 2) * 84
        stars.append(ui("Slot%d" % (i + 1), (x, 92), (72, 72), [image("gallery_star_slot", raycast=False)]))
        stars.append(ui("Star%d" % (i + 1), (x, 92), (72, 72), [image("star", raycast=False, enabled=False)],
                        id="star%d" % (i + 1)))
    fortune = ui("Fortune", (0, -58), (500, 170), [
        text("Your fortune is on its way...", 30, INK),
        {"type": "DailyFortuneTxt", "speed": 0.05, "FortuneTxt": "#fortune",
         "Stars": ["#star%d" % (i + 1) for i in range(5)], "_Star": "#sparkle"}], id="fortune")
    heading = ui("Heading", (0, 140), (500, 40), [text("Today's fortune", 30, "#9B5DE5")])
    return ui("FortunePanel", (-330, 30), (560, 330), [image("panel_yellow", raycast=False)],
              [heading] + stars + [fortune])


def framed(name, pos, heading, component):
    return ui(name, pos, (300, 234), [image("gallery_frame", raycast=False)], [
        ui("Picture", (0, 0), (258, 182), [{"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False},
                                           component]),
        ui("Heading", (0, 135), (300, 40), [text(heading, 26, INK)])])


# ---- the child's paintings, a page at a time ----

def paintings():
    frames = [ui("Frame%d" % (i + 1), (-390 + i * 260, -265), (236, 164), [image("gallery_frame", raycast=False)], [
        ui("Painting", (0, 0), (200, 128), [{"type": "RawImage", "raycastTarget": False}], id="painting%d" % (i + 1))])
        for i in range(FRAMES_PER_PAGE)]
    note = ui("EmptyNote", (0, -265), (900, 120), [image("panel_white", raycast=False)], [
        label("No paintings yet! Paint one in the painting room and it will hang here.", 28, (0, 0), (860, 100))],
        id="emptynote")
    previous = ui("Previous", (-585, -265), (96, 96),
                  [image("button_previous"), tap(bind("#gallery", "PaintingGallery", "PreviousPage"))], id="previous")
    following = ui("Next", (585, -265), (96, 96),
                   [image("button_next"), tap(bind("#gallery", "PaintingGallery", "NextPage"))], id="next")
    heading = ui("PaintingsHeading", (-470, -158), (300, 40), [text("My paintings", 30)])
    return [heading] + frames + [note, previous, following]


# ---- the grown-ups' gate in front of the message's link ----

def gate():
    return obj("Gate", [stretched(), image(color="#2B2D42B3")], [gate_card(tap, "#links", "#3DBB6B", ids=True)],
               id="gate", active=False)


def scene():
    twinkle = {"type": "Animator", "states": [{"name": "Twinkle", "length": 1, "loop": True, "tracks": [
        {"property": "localScale", "keys": [{"time": 0, "value": [0.9, 0.9, 1]}, {"time": 0.5, "value": [1.3, 1.3, 1]},
                                             {"time": 1, "value": [0.9, 0.9, 1]}]}]}]}
    objects = [
        obj("Main Camera", [{"type": "Camera", "orthographicSize": 3.6, "backgroundColor": "#A9E4F5"}], tag="MainCamera",
            pos=(0, 0, -10)),
        obj("Background", [sprite("bg_garden", -10)]),
        # Far outside the view: only its copies, placed by the fortune, are seen.
        obj("Sparkle", [sprite("particle_star", 20, "#FFC43D"), twinkle], id="sparkle", pos=(0, -40), scale=0.9),
        obj("Time", [{"type": "TimeManager"}]),
        obj("Click", [{"type": "AudioSource", "clip": "fx_click", "playOnAwake": False, "volume": 0.8}], id="click"),
        obj("EmptyVoice", [{"type": "AudioSource", "clip": "gallery_empty", "playOnAwake": False}], id="emptyvoice"),
        obj("PaintingsVoice", [{"type": "AudioSource", "clip": "gallery_paintings", "playOnAwake": False}],
            id="paintingsvoice"),
        obj("Gallery", [{"type": "PaintingGallery", "frames": ["#painting%d" % (i + 1) for i in range(FRAMES_PER_PAGE)],
                         "emptyNote": "#emptynote", "emptyVoice": "#emptyvoice", "paintingsVoice": "#paintingsvoice",
                         "pageButtons": ["#previous", "#next"]}], id="gallery"),
        obj("Links", [{"type": "ParentalGate", "panel": "#gate", "question": "#question", "entry": "#entry",
                       "target": "#message", "targetComponent": "TextLinkOpener"}], id="links"),
    ]
    # The typing never shows a text's last character: the title ends in a space.
    title = ui("Title", (0, 300), (560, 100), [image("gallery_ribbon", raycast=False)], [
        ui("Shadow", (3, -7), (520, 80), [text("", 48, "#00000055")], id="titleshadow"),
        ui("Text", (0, -4), (520, 80), [text("My Gallery ", 48), {"type": "TypeWriter", "speed": 0.08,
                                                                  "FXtxt": "#titleshadow"}])])
    date = ui("Date", (0, 222), (760, 44), [text("", 28, INK), {"type": "DateInWords", "label": "#date"}], id="date")
    home = ui("Home", (-560, 290), (130, 130),
              [image("button_home"), tap(bind("#fortune", "DailyFortuneTxt", "GotoMain"))])
    message = ui("Message", (295, -115), (620, 40), [
        text("", 22, INK, raycastTarget=True, richText=True),
        {"type": "GetTheTextURL", "Interval": 0.03, "url": "/1Game/message.txt"},
        {"type": "TextLinkOpener", "textMessage": "#message", "gate": "#links"}], id="message")
    pictures = [framed("DailyPicture", (130, 45), "Picture of the day",
                       {"type": "DailyFortuneIMG", "url": "/1Game/fortune.png"}),
                framed("Quiz", (460, 45), "How many apples?", {"type": "DailyQuiz", "url": "/1Game/quiz.png"})]
    ui_root = obj("Canvas", [canvas(), {"type": "RectTransform"}],
                  [title, date, home, fortune_panel()] + pictures + [message] + paintings() + [gate()])
    return objects + [ui_root]


if __name__ == "__main__":
    write_scene(scene())
