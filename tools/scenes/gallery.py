#!/usr/bin/env python3
# Writes the gallery scene (assets/scenes/Gallery.json): the daily fortune
# under its row of stars, the daily picture and quiz picture, the server's
# date in words, the child's saved paintings, a Home button and the
# grown-ups' gate in front of the message's link:
#   python3 tools/scenes/gallery.py assets/scenes/Gallery.json
import json, sys

INK = "#2B2D42"
FRAMES_PER_PAGE = 4


def rect(pos, size, **kw):
    c = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    c.update(kw)
    return c


def text(value, size, align="MiddleCenter", color=INK, **kw):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    c.update(kw)
    return c


def image(sprite=None, **kw):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    c.update(kw)
    return c


def ui(name, pos, size, components=(), children=(), **kw):
    o = {"name": name, "components": [rect(pos, size)] + list(components)}
    for k in ("id", "active"):
        if k in kw:
            o[k] = kw[k]
    if children:
        o["children"] = list(children)
    return o


def click(*calls):
    return {"type": "Button", "onClick": [{"target": "#click", "component": "AudioSource", "op": "play"}] + list(calls)}


def call(target, component, op, arg=None):
    c = {"target": target, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def label(value, size, pos, box, **kw):
    return ui("Label", pos, box, [text(value, size, **kw)])


# ---- the fortune: stars, sparkle template and the typed text ----

def fortune_panel():
    stars = []
    for i in range(5):
        x = (i - 2) * 84
        stars.append(ui("Slot%d" % (i + 1), (x, 92), (72, 72), [image("gallery_star_slot", raycastTarget=False)]))
        stars.append(ui("Star%d" % (i + 1), (x, 92), (72, 72), [image("star", raycastTarget=False, enabled=False)],
                        id="star%d" % (i + 1)))
    fortune = ui("Fortune", (0, -58), (500, 170), [
        text("Your fortune is on its way...", 30, color=INK),
        {"type": "DailyFortuneTxt", "speed": 0.05, "FortuneTxt": "#fortune",
         "Stars": ["#star%d" % (i + 1) for i in range(5)], "_Star": "#sparkle"}], id="fortune")
    heading = ui("Heading", (0, 140), (500, 40), [text("Today's fortune", 30, color="#9B5DE5")])
    return ui("FortunePanel", (-330, 30), (560, 330), [image("panel_yellow", raycastTarget=False)],
              [heading] + stars + [fortune])


def framed(name, pos, heading, component):
    return ui(name, pos, (300, 234), [image("gallery_frame", raycastTarget=False)], [
        ui("Picture", (0, 0), (258, 182), [{"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False},
                                           component]),
        ui("Heading", (0, 135), (300, 40), [text(heading, 26)])])


def paintings():
    frames = [ui("Frame%d" % (i + 1), (-390 + i * 260, -265), (236, 164), [image("gallery_frame", raycastTarget=False)], [
        ui("Painting", (0, 0), (200, 128), [{"type": "RawImage", "raycastTarget": False}], id="painting%d" % (i + 1))])
        for i in range(FRAMES_PER_PAGE)]
    note = ui("EmptyNote", (0, -265), (900, 120), [image("panel_white", raycastTarget=False)], [
        label("No paintings yet! Paint one in the painting room and it will hang here.", 28, (0, 0), (860, 100))],
        id="emptynote")
    previous = ui("Previous", (-585, -265), (96, 96), [image("button_previous"),
                                                        click(call("#gallery", "PaintingGallery", "PreviousPage"))],
                  id="previous")
    following = ui("Next", (585, -265), (96, 96), [image("button_next"),
                                                    click(call("#gallery", "PaintingGallery", "NextPage"))], id="next")
    heading = ui("PaintingsHeading", (-470, -158), (300, 40), [text("My paintings", 30, color="#FFFFFF")])
    return [heading] + frames + [note, previous, following]


# ---- the grown-ups' gate in front of the message's link ----

KEYS = [(1, -240, -45), (2, -120, -45), (3, 0, -45), (4, 120, -45), (5, 240, -45),
        (6, -240, -145), (7, -120, -145), (8, 0, -145), (9, 120, -145), (0, 240, -145)]


def gate():
    keys = [ui("Key%d" % d, (x, y), (100, 84), [image(color="#FFCA3A"), click(call("#links", "ParentalGate", "Digit", d))],
               [label(str(d), 44, (0, 0), (100, 84))]) for d, x, y in KEYS]
    card = ui("Card", (0, 0), (740, 462), [image("panel_white")], [
        ui("Question", (0, 130), (660, 110), [text("", 38)], id="question"),
        ui("Entry", (0, 48), (300, 64), [text("_ _", 52, color="#3A86FF")], id="entry")] + keys + [
        ui("Close", (322, 186), (84, 84), [image("button_close"), click(call("#links", "ParentalGate", "Cancel"))])])
    panel = ui("Gate", (0, 0), (0, 0), [image(color="#2B2D42B3")], [card], id="gate")
    panel["components"][0].update({"anchorMin": [0, 0], "anchorMax": [1, 1]})
    return panel


def scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 3.6, "backgroundColor": "#A9E4F5"}]},
        {"name": "Background", "components": [{"type": "SpriteDisplay", "sprite": "bg_garden", "sortingOrder": -10}]},
        # Far outside the view: only its copies, placed by the fortune, are seen.
        {"name": "Sparkle", "id": "sparkle", "position": [0, -40, 0], "scale": [0.9, 0.9, 1],
         "components": [{"type": "SpriteDisplay", "sprite": "particle_star", "color": "#FFC43D", "sortingOrder": 20},
                        {"type": "Animator", "states": [{"name": "Twinkle", "length": 1, "loop": True, "tracks": [
                            {"property": "localScale", "keys": [{"time": 0, "value": [0.9, 0.9, 1]},
                                                                 {"time": 0.5, "value": [1.3, 1.3, 1]},
                                                                 {"time": 1, "value": [0.9, 0.9, 1]}]}]}]}]},
        {"name": "Time", "components": [{"type": "TimeManager"}]},
        {"name": "Click", "id": "click", "components": [{"type": "AudioSource", "clip": "fx_click", "playOnAwake": False,
                                                         "volume": 0.8}]},
        {"name": "EmptyVoice", "id": "emptyvoice", "components": [{"type": "AudioSource", "clip": "gallery_empty",
                                                                   "playOnAwake": False}]},
        {"name": "PaintingsVoice", "id": "paintingsvoice",
         "components": [{"type": "AudioSource", "clip": "gallery_paintings", "playOnAwake": False}]},
        {"name": "Gallery", "id": "gallery", "components": [
            {"type": "PaintingGallery", "frames": ["#painting%d" % (i + 1) for i in range(FRAMES_PER_PAGE)],
             "emptyNote": "#emptynote", "emptyVoice": "#emptyvoice", "paintingsVoice": "#paintingsvoice",
             "pageButtons": ["#previous", "#next"]}]},
        {"name": "Links", "id": "links", "components": [
            {"type": "ParentalGate", "panel": "#gate", "question": "#question", "entry": "#entry",
             "target": "#message", "targetComponent": "TextLinkOpener"}]},
    ]
    title = ui("Title", (0, 300), (560, 100), [image("gallery_ribbon", raycastTarget=False)], [
        ui("Shadow", (3, -7), (520, 80), [text("", 48, color="#00000055")], id="titleshadow"),
        ui("Text", (0, -4), (520, 80), [text("My Gallery ", 48, color="#FFFFFF"),
                                         {"type": "TypeWriter", "speed": 0.08, "FXtxt": "#titleshadow"}])])
    date = ui("Date", (0, 222), (760, 44), [text("", 28, color=INK), {"type": "DateInWords", "label": "#date"}],
              id="date")
    home = ui("Home", (-560, 290), (130, 130), [image("button_home"), click(call("#fortune", "DailyFortuneTxt", "GotoMain"))])
    message = ui("Message", (295, -115), (620, 40), [
        text("", 22, color=INK, raycastTarget=True, richText=True),
        {"type": "GetTheTextURL", "Interval": 0.03, "url": "/1Game/message.txt"},
        {"type": "TextLinkOpener", "textMessage": "#message", "gate": "#links"}], id="message")
    pictures = [framed("DailyPicture", (130, 45), "Picture of the day",
                       {"type": "DailyFortuneIMG", "url": "/1Game/fortune.png"}),
                framed("Quiz", (460, 45), "How many apples?", {"type": "DailyQuiz", "url": "/1Game/quiz.png"})]
    canvas = {"name": "Canvas", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}, {"type": "RectTransform"}],
        "children": [title, date, home, fortune_panel()] + pictures + [message] + paintings() + [gate()]}
    canvas["children"][-1]["active"] = False
    return {"objects": objects + [canvas]}


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/scenes/Gallery.json"
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
