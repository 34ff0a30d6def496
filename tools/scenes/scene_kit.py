# The pieces every scene generator builds from, and the one layout scene files are
# written in. A generator imports it by name (python3 puts the script's own folder
# first on the path): from scene_kit import obj, rect, ...
import json
import sys

INK = "#2B2D42"  # the dark text colour of every panel

# What the activities teach, in the order the voices and the boards use.
LETTERS = [chr(65 + i) for i in range(26)]
SHAPES = ["circle", "square", "triangle", "rectangle", "star", "heart", "oval", "diamond", "pentagon", "hexagon",
          "crescent", "cross"]
ANIMALS = ["cat", "dog", "cow", "pig", "duck", "fish", "lion", "frog", "bear", "rabbit", "elephant", "bird", "horse",
           "sheep", "goat", "chicken", "owl", "monkey", "tiger", "mouse", "penguin", "giraffe", "zebra", "snake",
           "turtle", "bee", "butterfly", "fox", "panda", "whale", "crab", "snail"]
# (name, colour the games paint it): the ten colours a child learns first.
COLOURS = [("red", "#FF595E"), ("orange", "#FF924C"), ("yellow", "#FFCA3A"), ("green", "#3DBB6B"),
           ("blue", "#3A86FF"), ("purple", "#9B5DE5"), ("pink", "#FF70A6"), ("brown", "#A0673C"),
           ("black", "#33313B"), ("white", "#FFFFFF")]


def r(v):
    """A number as the files carry it: at most four decimals, an int stays an int."""
    return round(v, 4)


def P(x, y, z=0):
    return [r(x), r(y), r(z)]


def obj(name, components=None, children=None, **kw):
    """One scene object; the keys come out in the order the loader documents them."""
    o = {"name": name}
    for k in ("id", "tag", "active", "layer"):
        if k in kw:
            o[k] = kw[k]
    if "pos" in kw:
        o["position"] = P(*kw["pos"])
    if "scale" in kw:
        s = kw["scale"]
        o["scale"] = [r(s), r(s), 1] if isinstance(s, (int, float)) else [r(v) for v in s]
    if "rot" in kw:
        o["rotation"] = kw["rot"]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name, order=0, color=None):
    c = {"type": "SpriteDisplay", "sprite": name, "sortingOrder": order}
    if color:
        c["color"] = color
    return c


def canvas(**kw):
    c = {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}
    c.update(kw)
    return c


def rect(pos, size, **kw):
    """A rect transform; anchors and pivot, where given, follow position and size."""
    c = {"type": "RectTransform", "anchoredPosition": [r(pos[0]), r(pos[1])], "sizeDelta": [size[0], size[1]]}
    c.update(kw)
    return c


def centred(pos, size):
    """A rect anchored and pivoted at its parent's centre."""
    return rect(pos, size, anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5])


def stretched(pos=(0, 0), size=(0, 0), **kw):
    """A rect spanning its parent; size then grows or shrinks it."""
    return rect(pos, size, anchorMin=[0, 0], anchorMax=[1, 1], **kw)


def image(sprite_name=None, raycast=True, **kw):
    c = {"type": "Image"}
    if sprite_name is not None:
        c["sprite"] = sprite_name
    if not raycast:
        c["raycastTarget"] = False
    c.update(kw)
    return c


def text(s, size, color="#FFFFFF", **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": "MiddleCenter", "color": color,
         "raycastTarget": False}
    c.update(kw)
    return c


def bind(target, component, op, arg=None):
    """A binding: `op` of `component` on `target` ("#id"), with at most one argument."""
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(*bindings):
    return {"type": "Button", "onClick": list(bindings)}


def burst(name, id_, pos=None, color="#FFC43D", count=30, speed=3, size=0.2):
    """A particle effect that fires one burst when played."""
    effect = {"type": "ParticleEffect", "playOnAwake": False, "loop": False, "duration": 0.6, "rate": 0,
              "burstCount": count, "startSpeed": speed, "startSize": size, "lifetime": 1.2, "startColor": color}
    kw = {} if pos is None else {"pos": pos}
    return obj(name, [effect], id=id_, **kw)


def ids(prefix, count, start=0):
    """References "#<prefix><k>" for k from start, count of them."""
    return ["#%s%d" % (prefix, k) for k in range(start, start + count)]


# The grown-ups' gate keypad: where each digit's key sits on the card.
GATE_KEYS = [(1, -240, -45), (2, -120, -45), (3, 0, -45), (4, 120, -45), (5, 240, -45),
             (6, -240, -145), (7, -120, -145), (8, 0, -145), (9, 120, -145), (0, 240, -145)]


def gate_card(tap, lock, ok_colour, ids=False):
    """The gate's card: the sum, the digits typed, OK, the keys and the close
    button, each tap going to the ParentalGate on `lock` through `tap`; with
    `ids` the sum and the digits are found by the ids "question" and "entry"."""
    def part(name, pos, size, components, children=None, **kw):
        return obj(name, [rect(pos, size)] + components, children, **kw)

    def label(value, size):
        return part("Label", (0, 0), size, [text(value, 44, INK)])

    def gate_op(op, arg=None):
        return bind(lock, "ParentalGate", op, arg)

    found = (lambda id_: {"id": id_}) if ids else (lambda id_: {})
    keys = [part("Key%d" % d, (x, y), (100, 84), [image(color="#FFCA3A"), tap(gate_op("Digit", d))],
                 [label(str(d), (100, 84))]) for d, x, y in GATE_KEYS]
    return part("Card", (0, 0), (740, 462), [image("panel_white")], [
        part("Question", (0, 130), (660, 110), [text("", 38, INK)], **found("question")),
        part("Entry", (0, 48), (300, 64), [text("_ _ _ _", 52, "#3A86FF")], **found("entry")),
        part("OK", (250, 48), (130, 84), [image(color=ok_colour), tap(gate_op("Confirm"))], [label("OK", (130, 84))])] +
        keys + [part("Close", (322, 186), (84, 84), [image("button_close"), tap(gate_op("Cancel"))])])


def dump(o, indent):
    """One object on one line, each component on its own line, children indented."""
    pad = " " * indent
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    parts = [json.dumps(k) + ": " + json.dumps(v) for k, v in head.items()]
    comps = o.get("components")
    kids = o.get("children")
    out = pad + "{" + ", ".join(parts)
    if comps:
        out += ",\n" + pad + ' "components": [\n' + ",\n".join(pad + "   " + json.dumps(c) for c in comps) + "]"
    if kids:
        out += ",\n" + pad + ' "children": [\n' + ",\n".join(dump(k, indent + 3) for k in kids) + "]"
    return out + "}"


def write_scene(objects, path=None):
    """Writes the scene to path (the first argument when not given) in the one scene layout."""
    path = path or sys.argv[1]
    out = '{"objects": [\n' + ",\n".join(dump(o, 1) for o in objects) + "]}\n"
    json.loads(out)
    with open(path, "w") as f:
        f.write(out)
    print(len(objects), "root objects")
