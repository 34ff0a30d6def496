#!/usr/bin/env python3
# Writes the math area (assets/scenes/MathQuiz.json): a main menu of topics, a
# menu per topic and an activity panel per activity, moved by Animations.
#   python3 tools/scenes/math_quiz.py assets/scenes/MathQuiz.json
# The activities are a few shared kinds (number pad, four answers, balloons,
# match, learn) configured per panel by the tables below.
from scene_kit import INK, bind, rect, write_scene

MAIN_AWAY = [-2150, 0]
MENU_AWAY = [2232, 0]
PANEL_AWAY = [0, 1150]
objects = []


def node(name, size, at=(0, 0), components=(), children=(), **kw):
    """A UI object; anchors and pivot stay at their centred defaults."""
    o = {"name": name, "components": [rect(at, size)] + list(components)}
    if children:
        o["children"] = list(children)
    for k in ("id", "active", "scale"):
        if k in kw:
            o[k] = kw[k]
    return o


def text(name, s, size, at=(0, 0), font=48, color=INK, **kw):
    return node(name, size, at, [{"type": "Text", "text": s, "fontSize": font, "alignment": "MiddleCenter",
                                  "color": color, "raycastTarget": False}], **kw)


def image(sprite, color=None, **extra):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    c.update(extra)
    return c


CLICK = bind("#click", "AudioSource", "play")


def hand(prefix, start, target):
    """After a while without a touch a hand glides from `start` to `target` ("#id"),
    its fingertip leading: what to tap on a menu."""
    return [node("Hand Start", (10, 10), start, id=prefix + "_handfrom"),
            node("Hand", (96, 120), start, [image("guide_hand", raycastTarget=False),
                                            {"type": "IdleHand", "from": [ref(prefix + "_handfrom")], "to": [target],
                                             "offset": [12, -55, 0]}])]


def button(name, sprite, size, at, clicks, label=None, font=56, children=(), picture=None, **kw):
    """A button; with `picture` a round picture stands at its left and the label beside it."""
    kids = list(children)
    if picture:
        # Room for the picture at its widest (RoundPicture on a button unfolded to 0.7).
        side, widest = size[1] - 24, 1 / 0.7
        half = side / 2 * widest
        centre = -size[0] / 2 + 12 + half
        kids.append(node("Picture", (side, side), (centre, 0),
                         [image(picture, raycastTarget=False, preserveAspect=True),
                          {"type": "RoundPicture", "widest": widest}]))
        if label is not None:
            left, right = centre + half + 4, size[0] / 2 - 8
            kids.append(text("Label", label, (right - left, size[1] - 10), ((left + right) / 2, 0), font=font))
    elif label is not None:
        kids.append(text("Label", label, (size[0] - 20, size[1] - 10), font=font))
    return node(name, size, at, [image(sprite), {"type": "Button", "onClick": [CLICK] + clicks}], kids, **kw)


# The picture of each activity's button, by its label.
ACTIVITY_PICTURES = {"Practice": "practice", "Quiz": "quiz", "Test": "test", "Balloons": "balloons", "Match": "match",
                     "Learn": "learn", "Exam": "exam", "Which is more?": "more", "Count by tens": "tens",
                     "Count the dots": "count", "Balloon pop": "balloons"}


# ---- topics and their activities ----
# (menu field, title, colour, open op, close op, panel colour)
TOPICS = [
    ("PlusMenu", "Addition", "red", "OpenPlusMenu", "ClosePlusMenu", "#FFE4E1"),
    ("MinusMenu", "Subtraction", "orange", "OpenMinusMenu", "CloseMinusMenu", "#FFEBD9"),
    ("MultiplyMenu", "Multiplication", "green", "OpenMultiplyMenu", "CloseMultiplyMenu", "#E2F5E7"),
    ("DividedMenu", "Division", "blue", "OpenDividedMenu", "CloseDividedMenu", "#E1ECFF"),
    ("AlgebraicMenu", "Missing numbers", "purple", "OpenAlgebraicMenu", "CloseAlgebraicMenu", "#EFE5FB"),
    ("KarakokMenu", "Square roots", "teal", "OpenKarakokMenu", "CloseKarakokMenu", "#DDF6F3"),
    ("GameMenu", "Number games", "pink", "OpenGameMEnu", "CloseGameMEnu", "#FFE5EF"),
]
# Topics whose buttons are seven activities; the others show their title as the first unfolding element.
SEVEN = ("MultiplyMenu", "DividedMenu")

# An activity: (panel, button label, kind, operation, low, high, stars, intro voice)
# with the opening and closing operations of Animations, or None for the extra panels.
PAD, CHOOSE, BALLOONS, MATCH, LEARN = "pad", "choose", "balloons", "match", "learn"


# The kinds of activity of a topic: (stem, button label, kind, size of the range, stars, intro voice).
# Its panel is prefix + stem + "Scene", opened by "Open" + prefix + stem and closed by
# "Close" + prefix + stem, except where the game spells a name its own way.
FIVE = [("Practice", "Practice", PAD, "small", False, "math_intro_pad"),
        ("Quiz", "Quiz", CHOOSE, "big", True, "math_intro_choose"),
        ("Test", "Test", CHOOSE, "big", True, "math_intro_choose"),
        ("Play", "Balloons", BALLOONS, "small", True, "math_intro_balloons"),
        ("Match", "Match", MATCH, "small", True, "math_intro_match")]
SEVEN_KINDS = [("Learn", "Learn", LEARN, "big", False, "math_intro_learn"),
               ("Exam", "Exam", PAD, "big", True, "math_intro_pad"),
               ("Practice", "Practice", PAD, "small", False, "math_intro_pad"),
               ("Quiz", "Quiz", CHOOSE, "big", True, "math_intro_choose"),
               ("Test", "Test", CHOOSE, "big", True, "math_intro_choose"),
               ("Play", "Balloons", BALLOONS, "small", True, "math_intro_balloons"),
               ("Match", "Match", MATCH, "big", True, "math_intro_match")]


def topic(rows, prefix, op, low, small, big, spelled=None):
    """The activity rows of a topic; `prefix` is the names' stem, or a function of the kind's stem;
    `spelled` maps ("Open" or "Close", stem) to the game's own spelling."""
    spelled = spelled or {}
    stem_of = prefix if callable(prefix) else (lambda _: prefix)
    out = []
    for stem, label, kind, size, stars, intro in rows:
        name = stem_of(stem) + stem
        opens, closes = (spelled.get((verb, stem), verb + name) for verb in ("Open", "Close"))
        out.append((name + "Scene", label, kind, op, low, small if size == "small" else big, stars, intro, opens,
                    closes))
    return out


ACTIVITIES = {
    "PlusMenu": topic(FIVE, "Plus", "plus", 0, 10, 20),
    "MinusMenu": topic(FIVE, "Minus", "minus", 0, 10, 20),
    "MultiplyMenu": topic(SEVEN_KINDS, "Multiply", "times", 1, 5, 10,
                          {("Close", "Learn"): "CloseMultiplylearn", ("Open", "Match"): "OpenmultiplyMatch"}),
    "DividedMenu": topic(SEVEN_KINDS, lambda stem: "Divided" if stem in ("Learn", "Exam", "Match") else "Divide",
                         "divide", 1, 5, 10, {("Close", "Learn"): "CloseDividedlearn"}),
    "AlgebraicMenu": topic(FIVE, "Algebraic", "missing", 0, 10, 20, {("Open", "Practice"): "OpeAlgebraicPractice"}),
    "KarakokMenu": [
        ("KarakokLearnScene", "Learn", LEARN, "root", 1, 10, False, "math_intro_learn", None, None),
        ("KarakokPracticeScene", "Practice", PAD, "root", 1, 10, False, "math_intro_pad", None, None),
        ("KarakokQuizScene", "Quiz", CHOOSE, "root", 1, 10, True, "math_intro_choose", None, None),
        ("KarakokTestScene", "Test", CHOOSE, "root", 0, 10, True, "math_intro_choose", None, None),
        ("KarakokPlayScene", "Balloons", BALLOONS, "root", 1, 10, True, "math_intro_balloons", None, None),
    ],
    "GameMenu": [
        ("GameMoreScene", "Which is more?", CHOOSE, "more", 0, 20, True, "math_intro_more", None, None),
        ("GameTensScene", "Count by tens", CHOOSE, "tens", 0, 100, True, "math_intro_tens", None, None),
        ("GameCountScene", "Count the dots", PAD, "count", 1, 20, True, "math_intro_count", None, None),
        ("GameBalloonsScene", "Balloon pop", BALLOONS, "plus", 0, 10, True, "math_intro_balloons", None, None),
        ("GameMatchScene", "Match", MATCH, "missing", 0, 10, True, "math_intro_match", None, None),
    ],
}
EXTRA_HOLDERS = {"KarakokMenu": "karakokpanels", "GameMenu": "gamepanels"}


def ref(name):
    return "#" + name


# ---- shared objects ----
objects.append({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#BFE9E4"}]})
objects.append({"name": "Music", "components": [{"type": "AudioSource", "clip": "music_loop", "loop": True,
                                                 "volume": 0.15}]})
objects.append({"name": "Click", "id": "click", "components": [{"type": "AudioSource", "clip": "fx_click",
                                                                "playOnAwake": False, "volume": 0.8}]})
objects.append({"name": "Effects", "id": "effects", "components": [{"type": "AudioSource", "playOnAwake": False,
                                                                    "volume": 0.8}]})
objects.append({"name": "Welcome", "components": [{"type": "AudioSource", "clip": "math_intro_menu"}]})
voice = {"type": "MathVoice",
         "numbers": ["number_%d" % n for n in range(21)] + ["math_number_%d" % n for n in range(21, 101)],
         "plus": "math_plus", "minus": "math_minus", "times": "math_times", "dividedBy": "math_divided_by",
         "equals": "math_equals", "what": "math_what", "rootOf": "math_root_of", "whichIsMore": "math_which_more",
         "or": "math_or", "whatComesNext": "math_next", "howMany": "math_how_many",
         "praise": ["praise_" + p for p in ("great", "welldone", "excellent", "super", "yay", "goodjob", "awesome",
                                            "right")],
         "tryAgain": "praise_tryagain"}
objects.append({"name": "Voice", "id": "voice", "components": [{"type": "AudioSource", "playOnAwake": False}, voice]})

# ---- the main menu ----
MAIN_BUTTONS = [("Addition", "+", "red", "OpenPlusMenu", "plus"), ("Subtraction", "-", "orange", "OpenMinusMenu", "minus"),
                ("Multiplication", "×", "green", "OpenMultiplyMenu", "times"),
                ("Division", "÷", "blue", "OpenDividedMenu", "divide"),
                ("Missing numbers", "?", "purple", "OpenAlgebraicMenu", "missing"),
                ("Square roots", "√", "teal", "OpenKarakokMenu", "root")]


def label_font(label):
    """The main menu's labels fit beside their pictures on buttons unfolded to 0.7."""
    return 34 if len(label) >= 14 else 40 if len(label) >= 11 else 46


def say_topic(topic):
    return bind("#voice", "MathVoice", "Say", "math_topic_" + topic)



main_children = [text("Title", "Math", (900, 110), (0, 285), font=80)]
main_ids = []
for i, (label, sample, colour, op, topic) in enumerate(MAIN_BUTTONS):
    col, row = i % 2, i // 2
    bid = "mainbutton%d" % i
    main_ids.append(ref(bid))
    main_children.append(button(label.replace(" ", ""), "math_tile_" + colour, (480, 130),
                                (-290 + 580 * col, 150 - 150 * row),
                                [bind("#math", "Animations", op), say_topic(topic)], label=label,
                                font=label_font(label), id=bid, picture="math_pic_" + topic,
                                scale=[0, 1, 1]))
# The seventh topic stands apart: the unfold sequences of the main buttons have six steps.
main_children.append(button("NumberGames", "math_tile_pink", (480, 130), (0, -295),
                            [bind("#math", "Animations", "OpenGameMEnu"), say_topic("games")], label="Number games",
                            font=label_font("Number games"), picture="math_pic_games",
                            scale=[0.7, 1, 1]))
main_children += hand("main", (-120, -40), ref("mainbutton0"))
main_menu = node("MainMenu", (1280, 720), MAIN_AWAY, children=main_children, id="mainmenu")

# ---- topic menus ----
menus = []
menu_button_ids = {}
for field, title, colour, open_op, close_op, _ in TOPICS:
    kids = [button("Back", "button_back", (110, 110), (-560, 290), [bind("#math", "Animations", close_op)])]
    ids = []
    if field in SEVEN:
        kids.append(text("Title", title, (800, 90), (0, 290), font=60))
        slots = [(-230 + 460 * (i % 2), 175 - 140 * (i // 2)) for i in range(6)] + [(0, -245)]
        size = (420, 120)
    else:
        bid = "menubutton_%s_title" % field
        ids.append(ref(bid))
        kids.append(node("TitleBanner", (640, 160), (0, 250),
                         [image("banner_" + {"red": "red", "orange": "red", "green": "green", "blue": "blue",
                                             "purple": "purple", "teal": "blue", "pink": "purple"}[colour])],
                         [text("Label", title, (460, 90), (0, 10), font=52, color="#FFFFFF")], id=bid,
                         scale=[0, 1, 1]))
        slots = [(-240 + 480 * (i % 2), 80 - 160 * (i // 2)) for i in range(4)] + [(0, -240)]
        size = (440, 140)
    holder = EXTRA_HOLDERS.get(field)
    for i, a in enumerate(ACTIVITIES[field]):
        panel, label, kind = a[0], a[1], a[2]
        opens = [bind("#" + holder, "MathExtraPanels", "OpenPanel", i)] if holder else \
            [bind("#math", "Animations", a[8])]
        bid = "menubutton_%s_%d" % (field, i)
        ids.append(ref(bid))
        begin = bind(ref(panel), {LEARN: "MathLearn", MATCH: "MathMatch"}.get(kind, "MathRound"), "Begin")
        kids.append(button(label.replace(" ", "").replace("?", ""), "math_tile_" + colour, size, slots[i],
                           opens + [begin], label=label, font=40 if len(label) > 9 else 44 if len(label) >= 8 else 52, id=bid, scale=[0, 1, 1],
                           picture="math_pic_" + ACTIVITY_PICTURES[label]))
    menu_button_ids[field] = ids
    kids += hand("menu_" + field, (slots[0][0] + 150, slots[0][1] - 120), ref("menubutton_%s_0" % field))
    menus.append(node(field, (1280, 720), MENU_AWAY, children=kids, id="menu_" + field))


# ---- activity panels ----
def result_overlay(pid, component, back):
    stars = [node("Star%d" % k, (170, 170), (-200 + 200 * k, 110), [image("star")], id="%s_star%d" % (pid, k))
             for k in range(3)]
    return node("Result", (900, 520), (0, -20), [image("panel_white")], stars + [
        text("Count", "", (700, 90), (0, -40), font=64, id=pid + "_count"),
        button("Again", "button_replay", (140, 140), (-120, -170), [bind(ref(pid), component, "Begin")]),
        button("Done", "button_ok", (140, 140), (120, -170), back),
    ], id=pid + "_result", active=False)


def activity_common(pid, title, back, component):
    return [text("Title", title, (640, 70), (-90, 295), font=44),
            button("Back", "button_back", (110, 110), (-560, 290), back + [bind(ref(pid), component, "Stop")])]


def dots(pid, count, columns, spacing, size, centre):
    rows = (count + columns - 1) // columns
    out = []
    for k in range(count):
        c, r = k % columns, k // columns
        at = (centre[0] + (c - (columns - 1) / 2) * spacing, centre[1] + ((rows - 1) / 2 - r) * spacing)
        out.append(node("Dot%d" % k, (size, size), at, [image("particle_dot", "#FF595E", raycastTarget=False)],
                        id="%s_dot%d" % (pid, k)))
    return out


def title_voice(label):
    """The clip that says an activity's name: math_name_quiz, math_name_whichismore ..."""
    return "math_name_" + "".join(ch for ch in label.lower() if ch.isalnum())


def scored(component, pid, a, count_key, count):
    """What every activity that ends in stars is given, in the order the scene lists it."""
    op, low, high, stars, intro = a[3:8]
    return {"type": component, "operation": op, "low": low, "high": high, count_key: count,
            "voice": "#voice", "effects": "#effects", "spokenName": title_voice(a[1]), "intro": intro,
            "rightSound": "fx_math_right",
            "wrongSound": "fx_math_oops", "finishSound": "fx_math_stars", "resultPanel": ref(pid + "_result"),
            "stars": [ref("%s_star%d" % (pid, k)) for k in range(3)], "resultText": ref(pid + "_count"),
            "withStars": stars, "bestKey": ("math.stars." + pid) if stars else ""}


def round_fields(pid, a):
    # A quiz is a short round; tests and exams are ten problems.
    f = scored("MathRound", pid, a, "problems", 5 if a[1] == "Quiz" else 10)
    f.update({"question": ref(pid + "_question"), "progress": ref(pid + "_progress"), "cheer": ref(pid + "_question"),
              "tryAgainSign": ref(pid + "_tryagain")})
    return f


def try_again(pid, at, size=(380, 80), font=44):
    """The gentle sign of a wrong answer: shown by MathRound until the next answer."""
    return node("TryAgain", size, at, [image("panel_white", "#FFF1D6", raycastTarget=False)],
                [text("Label", "Try again!", (size[0] - 30, size[1] - 10), font=font, color="#C0562B")],
                id=pid + "_tryagain", active=False)


def pad_panel(pid, a):
    kids = [text("Question", "", (560, 130), (-300, 170), font=96, id=pid + "_question"),
            node("Answer", (300, 150), (-300, 20), [image("math_answer_box")],
                 [text("Typed", "?", (280, 140), font=90, color="#3A86FF", id=pid + "_entry")])]
    kids += dots(pid, 20, 10, 46, 40, (-300, -170))
    kids.append(try_again(pid, (-300, -88), (380, 62), 38))
    keys = [str(n) for n in range(1, 10)] + ["erase", "0", "ok"]
    for k, key in enumerate(keys):
        at = (200 + 140 * (k % 3), 172 - 135 * (k // 3))
        if key == "erase":
            kids.append(button("Erase", "math_erase", (125, 125), at, [bind(ref(pid), "MathRound", "Erase")]))
        elif key == "ok":
            kids.append(button("Ok", "math_tick", (125, 125), at, [bind(ref(pid), "MathRound", "Submit")]))
        else:
            kids.append(button("Key" + key, "math_key", (125, 125), at,
                               [bind(ref(pid), "MathRound", "Digit", int(key))], label=key, font=72))
    f = round_fields(pid, a)
    f.update({"entry": ref(pid + "_entry"), "hintDots": [ref("%s_dot%d" % (pid, k)) for k in range(20)]})
    return kids, f


CHOICE_COLOURS = ["red", "blue", "green", "orange"]


def choose_panel(pid, a):
    kids = [text("Question", "", (1000, 150), (0, 150), font=110, id=pid + "_question")]
    if a[3] == "count":
        kids += dots(pid, 20, 10, 46, 40, (0, 20))
    kids.append(try_again(pid, (0, -300) if a[3] == "count" else (0, 20)))
    for k in range(4):
        kids.append(node("Choice%d" % k, (240, 180), (-450 + 300 * k, -170),
                         [image("math_tile_" + CHOICE_COLOURS[k]),
                          {"type": "Button", "onClick": [CLICK, bind(ref(pid), "MathRound", "Choose", k)]}],
                         [text("Label", "", (220, 160), font=80, color="#FFFFFF")], id="%s_choice%d" % (pid, k)))
    f = round_fields(pid, a)
    f.update({"choices": [ref("%s_choice%d" % (pid, k)) for k in range(4)],
              "hintDots": [ref("%s_dot%d" % (pid, k)) for k in range(20)] if a[3] == "count" else []})
    return kids, f


BALLOON_COLOURS = ["red", "blue", "yellow", "purple"]


def balloon_panel(pid, a):
    kids = []
    for k in range(4):
        kids.append(node("Balloon%d" % k, (200, 250), (-420 + 280 * k, -460),
                         [image("balloon_" + BALLOON_COLOURS[k]),
                          {"type": "Button", "onClick": [bind(ref(pid), "MathRound", "Choose", k)]}],
                         [text("Label", "", (180, 120), (0, 25), font=72, color="#FFFFFF")],
                         id="%s_choice%d" % (pid, k)))
    # The question is drawn over the balloons; it lets touches through to them.
    kids.append(node("QuestionBand", (760, 130), (0, 215), [image("panel_white", "#FFFFFFE0", raycastTarget=False)],
                     [text("Question", "", (740, 120), font=88, id=pid + "_question")]))
    kids.append(try_again(pid, (0, 105)))
    f = round_fields(pid, a)
    f.update({"choices": [ref("%s_choice%d" % (pid, k)) for k in range(4)], "floating": True,
              "rightSound": "fx_balloon_pop",
              "riseFrom": -460, "riseTo": 460, "riseSpeed": 70})
    return kids, f


def match_panel(pid, a):
    kids = []
    ys = [150, 20, -110, -240]
    for k in range(4):
        kids.append(node("Answer%d" % k, (230, 115), (330, ys[k]), [image("math_answer_box")],
                         [text("Label", "", (210, 100), font=64, color="#3A86FF")], id="%s_target%d" % (pid, k)))
    for k in range(4):
        kids.append(node("Card%d" % k, (400, 115), (-300, ys[k]),
                         [image("math_tile_" + CHOICE_COLOURS[k]), {"type": "MathMatchCard", "board": ref(pid)}],
                         [text("Label", "", (380, 100), font=56, color="#FFFFFF")], id="%s_card%d" % (pid, k)))
    f = scored("MathMatch", pid, a, "sets", 3)
    f.update({"cards": [ref("%s_card%d" % (pid, k)) for k in range(4)],
              "targets": [ref("%s_target%d" % (pid, k)) for k in range(4)], "progress": ref(pid + "_progress")})
    return kids, f


def learn_panel(pid, a):
    op = a[3]
    kids = [text("Line", "", (900, 120), (0, 215), font=90, id=pid + "_line")]
    kids += dots(pid, 100, 10, 30, 26, (0, -20))
    kids.append(button("Previous", "button_previous", (150, 150), (-430, -20), [bind(ref(pid), "MathLearn", "Previous")]))
    kids.append(button("Next", "button_next", (150, 150), (430, -20), [bind(ref(pid), "MathLearn", "Next")]))
    if op != "root":
        for n in range(1, 11):
            kids.append(button("Table%d" % n, "math_key", (100, 100), ((n - 5.5) * 108, -290),
                               [bind(ref(pid), "MathLearn", "Choose", n)], label=str(n), font=56))
    f = {"type": "MathLearn", "operation": op, "low": 1, "high": 10, "number": 2, "voice": "#voice",
         "effects": "#effects", "spokenName": title_voice(a[1]), "intro": a[7], "line": ref(pid + "_line"), "title": ref(pid + "_progress"),
         "dots": [ref("%s_dot%d" % (pid, k)) for k in range(100)], "columns": 10, "dotSpacing": 30,
         "dotsCentre": [0, -30], "withStars": False}
    return kids, f


BUILDERS = {PAD: pad_panel, CHOOSE: choose_panel, BALLOONS: balloon_panel, MATCH: match_panel, LEARN: learn_panel}
COMPONENTS = {PAD: "MathRound", CHOOSE: "MathRound", BALLOONS: "MathRound", MATCH: "MathMatch", LEARN: "MathLearn"}

panels = []
extra = {}
for field, title, colour, open_op, close_op, tint in TOPICS:
    holder = EXTRA_HOLDERS.get(field)
    for i, a in enumerate(ACTIVITIES[field]):
        pid, label, kind = a[0], a[1], a[2]
        component = COMPONENTS[kind]
        back = [bind("#" + holder, "MathExtraPanels", "ClosePanel", i)] if holder else \
            [bind("#math", "Animations", a[9])]
        kids, fields = BUILDERS[kind](pid, a)
        heading = title if label in ("Practice", "Quiz", "Test", "Exam", "Learn", "Balloons", "Match") else label
        kids = activity_common(pid, heading + ("" if heading == label else ": " + label.lower()), back, component) + kids
        kids.append(text("Progress", "", (280, 60), (360, 295), font=40, id=pid + "_progress"))
        if kind in (PAD, CHOOSE, BALLOONS):
            kids.append(button("SayAgain", "button_sound", (110, 110), (-560, -290),
                               [bind(ref(pid), "MathRound", "Repeat")]))
        if kind != LEARN:
            kids.append(result_overlay(pid, component, back))
        panels.append(node(pid, (1280, 720), PANEL_AWAY, [image("", tint), fields], kids, id=pid))
        if holder:
            extra.setdefault(field, []).append(ref(pid))

canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                           "matchWidthOrHeight": 0.5}, {"type": "RectTransform"}],
          "children": [node("Background", (1280, 720), (0, 0), [image("math_bg", raycastTarget=False)]), main_menu]
          + menus + panels + [
              node("Home", (110, 110), (540, 275), [image("button_home"),
                                                    {"type": "Button", "onClick": [CLICK, bind("#home", "targetFramrate",
                                                                                               "Mainmenu")]},
                                                    {"type": "targetFramrate"}], id="home")]}
objects.append(canvas)

animations = {"type": "Animations", "MainMenu": "#mainmenu", "HomeButton": "#home", "MainMuneButtons": main_ids}
for field, *_ in TOPICS:
    animations[field] = "#menu_" + field
    animations[field + "Buttons"] = menu_button_ids[field]
for field, *_ in TOPICS:
    if field not in EXTRA_HOLDERS:
        for a in ACTIVITIES[field]:
            animations[a[0]] = ref(a[0])
objects.append({"name": "Math", "id": "math", "components": [animations]})
for field, holder in EXTRA_HOLDERS.items():
    objects.append({"name": holder, "id": holder, "components": [
        {"type": "MathExtraPanels", "menu": "#menu_" + field, "menuButtons": menu_button_ids[field],
         "panels": extra[field]}]})


write_scene(objects)
