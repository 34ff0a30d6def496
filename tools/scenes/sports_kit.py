# Shared pieces of the five match scenes (air hockey, football, basketball,
# bowling, darts): camera, walls, sounds, voices, the reward countdown, the
# Home button, and one layout function per scene. Each scene has a thin
# script named after it that calls write() with its layout.
from scene_kit import bind, burst, image, obj, r, rect, sprite
import scene_kit

BG_SCALE = 1.3889  # a 1280 x 720 picture over the 17.8 x 10 units of the camera
PIXELS_PER_UNIT = 72  # canvas units (1280 x 720) per world unit at orthographic size 5
FIRST_COUNT = 30  # seconds before the first reward


def body(kind, **kw):
    c = {"type": "RigidBody", "bodyType": kind}
    c.update(kw)
    return c


def play(target):
    return bind(target, "AudioSource", "play")


def sound(op):
    return bind("#sounds", "AudioManager", op)


def fire(target):
    return bind(target, "ParticleEffect", "play")


# ---- world pieces ----

def camera(color):
    return obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": color}],
               tag="MainCamera", pos=(0, 0, -10))


def background(picture):
    return obj("Background", [sprite(picture, -10)], scale=BG_SCALE)


def wall(name, at, size, restitution=0.8, picture=None):
    comps = [{"type": "BoxCollider", "size": [r(size[0]), r(size[1])]}, body("static", restitution=restitution, friction=0.1)]
    if picture:
        comps.insert(0, sprite(picture, 1))
    return obj(name, comps, pos=at)


def frame_walls(half_w=8.9, half_h=5.0, thick=0.6, restitution=0.6):
    """Four walls just outside the screen, so nothing leaves it."""
    return [wall("Wall Top", (0, half_h + thick / 2), (2 * half_w + 2, thick), restitution),
            wall("Wall Bottom", (0, -half_h - thick / 2), (2 * half_w + 2, thick), restitution),
            wall("Wall Left", (-half_w - thick / 2, 0), (thick, 2 * half_h + 2), restitution),
            wall("Wall Right", (half_w + thick / 2, 0), (thick, 2 * half_h + 2), restitution)]


def sparkles(name, id_, at, color="#FFC43D", count=40):
    return burst(name, id_, at, color, count, speed=3.5, size=0.22)


# ---- sounds and voices ----

# What plays together (the whistle under the instruction, the horn under "Goal!")
# stays below full scale: effects at this volume, voices at VOICE_VOLUME.
EFFECTS_VOLUME = 0.4
VOICE_VOLUME = 0.6


def sounds():
    """The match's sound catalogue; every scene has one (the countdown plays its win sound)."""
    return obj("Sounds", [{"type": "AudioSource", "playOnAwake": False, "volume": EFFECTS_VOLUME},
                          {"type": "AudioManager", "puckcollision": "fx_puck_hit", "goal": "fx_goal_horn",
                           "start": "fx_match_start", "winGmae": "fx_win", "loseGame": "fx_lose"}], id="sounds")


def voice(name, id_, clip):
    return obj(name, [{"type": "AudioSource", "clip": clip, "playOnAwake": False, "volume": VOICE_VOLUME}], id=id_)


def voices(intro):
    """The start whistle, then the spoken instruction; and the kind words the games use."""
    opening = {"type": "Animator", "defaultState": "Open", "states": [
        {"name": "Open", "length": 2, "events": [
            {"time": 0.1, "target": "#sounds", "component": "AudioManager", "op": "startsound"},
            {"time": 1.0, "target": "#intro", "component": "AudioSource", "op": "play"}]}]}
    return [obj("Opening", [opening]),
            voice("Intro Voice", "intro", intro),
            voice("Goal Voice", "goalvoice", "say_goal"),
            voice("Great Voice", "greatvoice", "say_basket"),
            voice("Almost Voice", "almostvoice", "say_almost"),
            voice("Nice Try Voice", "nicetryvoice", "say_nice_try"),
            voice("Win Voice", "winvoice", "say_you_win"),
            voice("Good Game Voice", "goodgamevoice", "say_good_game"),
            obj("Kick", [{"type": "AudioSource", "clip": "fx_kick", "playOnAwake": False, "volume": EFFECTS_VOLUME}],
                id="kick")]


# ---- the hand hint ----

def hint(piece, toward, nearness=0.5):
    """After a while without a touch, a hand glides from `piece` ("#id") to `toward`
    (a world point, or "#id" of what to hit); its fingertip lands on them."""
    objects = []
    if not isinstance(toward, str):
        objects.append(obj("Hand Target", [], id="handtarget", pos=toward))
        toward = "#handtarget"
    objects.append(obj("Hand", [sprite("guide_hand", 20),
                                {"type": "IdleHand", "from": [piece], "to": [toward], "nearness": nearness,
                                 "offset": [0.16, -0.74, 0]}], scale=0.8))
    return objects


# ---- UI: score, reward countdown, children's screen, Home ----

def label(s, size, color="#FFFFFF", id_=None, pos=(0, 0), box=(200, 100), name="Label"):
    comps = [rect(pos, box), scene_kit.text(s, size, color)]
    return obj(name, comps, **({"id": id_} if id_ else {}))


def layer(name, order, children, id_=None, active=True):
    comps = [scene_kit.canvas(sortingOrder=order), {"type": "RectTransform"}]
    kw = {"id": id_} if id_ else {}
    if not active:
        kw["active"] = False
    return obj(name, comps, children, **kw)


REWARD_AT = (530, -250)  # canvas units from the centre


def score_board(two_sides):
    if two_sides:
        return [obj("Score Panel", [rect((0, 300), (300, 100)), image("panel_white", False, color="#FFFFFFC0")], [
            label("0", 64, "#FF595E", "score0", (-80, 0), (120, 90), "Child Score"),
            label(":", 64, "#2B2D42", None, (0, 0), (40, 90), "Colon"),
            label("0", 64, "#3A86FF", "score1", (80, 0), (120, 90), "Computer Score")])]
    return [obj("Score Panel", [rect((0, 300), (260, 100)), image("panel_white", False, color="#FFFFFFC0")], [
        label("0", 64, "#2B2D42", "score0", (0, 0), (220, 90), "Points")])]


def hud(two_sides=False):
    """Score, the reward button with its count, and Home, over the game."""
    reward = obj("Reward", [rect(REWARD_AT, (200, 200)), image("button_reward"),
                            {"type": "Button", "onClick": [bind("#reward", "CountDown", "StartCountDown")]},
                            {"type": "CountDown", "time": FIRST_COUNT, "ChildrenScreen": "#childrenscreen",
                             "Videoplayer": "#videoplayer", "countText": "#counttext", "_particle": "#rewardsparkles",
                             "audiomanager": "#sounds"}],
                 [label(str(FIRST_COUNT), 56, "#2B2D42", "counttext", (0, -70), (160, 70), "Count")], id="reward")
    home = obj("Home", [rect((-555, 285), (150, 150)), image("button_home"), {"type": "targetFramrate"},
                        {"type": "Button", "onClick": [bind("HUD/Home", "targetFramrate", "Mainmenu")]}])
    return [layer("HUD", 10, score_board(two_sides) + [reward, home]),
            sparkles("Reward Sparkles", "rewardsparkles", (r(REWARD_AT[0] / PIXELS_PER_UNIT), r(REWARD_AT[1] / PIXELS_PER_UNIT))),
            children_screen()]


def cartoon():
    """A packaged cartoon for the reward break: animals taking turns to hop across a sunny field."""
    animals = ["animal_cat", "animal_dog", "animal_rabbit", "animal_duck"]
    frames = []
    for i, a in enumerate(animals):
        frames.append(obj("Frame%d" % i, [rect((-300 + 200 * i, -80), (220, 220)), image(a, False, preserveAspect=True)]))
    hop = lambda path, t0: {"property": "localScale", "path": path, "keys": [
        {"time": t0, "value": [1, 1, 1]}, {"time": t0 + 0.25, "value": [1.35, 1.35, 1]}, {"time": t0 + 0.5, "value": [1, 1, 1]}]}
    states = [{"name": "Play", "length": 2, "loop": True, "tracks": [hop("Frame%d" % i, 0.5 * i) for i in range(4)]}]
    return obj("Cartoon", [rect((0, -40), (1000, 400)), {"type": "Animator", "defaultState": "Play", "states": states}],
               frames, id="videoplayer", active=False)


def children_screen():
    return layer("Children Screen", 20, [
        obj("Screen", [rect((0, 0), (0, 0), anchorMin=[0, 0], anchorMax=[1, 1]), image("screen_cartoon"),
                       {"type": "AudioSource", "clip": "say_reward", "volume": VOICE_VOLUME}], [
            # Dark on its own band: the sky's clouds pass behind it.
            obj("Title Band", [rect((0, 250), (620, 140)), image("panel_white", False, color="#FFFFFFE8")], [
                label("Well done!", 80, "#2B2D42", None, (0, 0), (580, 120), "Title")])]),
        cartoon()], id_="childrenscreen", active=False)


# ---- the scenes ----

def air_hockey():
    objects = [camera("#4CC9F0"), obj("Rink", [sprite("rink", -9)]), sounds()] + voices("say_airhockey")
    half_gap = 1.3
    for side, x in (("Left", -7.8), ("Right", 7.8)):
        objects.append(wall(side + " Upper", (x, (4.1 + half_gap) / 2), (0.4, 4.1 - half_gap), 0.9))
        objects.append(wall(side + " Lower", (x, -(4.1 + half_gap) / 2), (0.4, 4.1 - half_gap), 0.9))
        objects.append(wall(side + " Back", (x * 1.13, 0), (0.4, 2 * half_gap + 0.4), 0.3))
    objects.append(wall("Top", (0, 4.3), (16, 0.4), 0.9))
    objects.append(wall("Bottom", (0, -4.3), (16, 0.4), 0.9))
    puck = obj("Puck", [sprite("puck", 3), {"type": "CircleCollider", "radius": 0.4},
                        body("dynamic", density=1, friction=0, restitution=0.9, linearDamping=0.35,
                             gravityScale=0, fixedRotation=True, bullet=True),
                        {"type": "HitSound", "minImpactSpeed": 1.5, "onHit": [sound("collisionpuck")]}],
               id="puck", tag="Ball", pos=(-2, 0))
    objects.append(puck)
    objects.append(obj("Child Mallet", [sprite("mallet_red", 4), {"type": "CircleCollider", "radius": 0.6},
                                        body("kinematic", friction=0), {"type": "FingerMallet", "areaMin": [-7.0, -3.5],
                                                                       "areaMax": [-0.8, 3.5]}], id="childmallet",
                       pos=(-5, 0)))
    objects += hint("#childmallet", "#puck")
    objects.append(obj("Computer Mallet", [sprite("mallet_blue", 4), {"type": "CircleCollider", "radius": 0.6},
                                           body("kinematic", friction=0),
                                           {"type": "ComputerMallet", "puck": "#puck", "home": [6.4, 0],
                                            "areaMin": [0.8, -3.5], "areaMax": [7.0, 3.5], "speed": 2.6,
                                            "sway": 1.6, "swayPeriod": 5}],
                       pos=(6.4, 0)))
    objects.append(sparkles("Left Goal Sparkles", "leftsparkles", (-7.6, 0), "#3A86FF"))
    objects.append(sparkles("Right Goal Sparkles", "rightsparkles", (7.6, 0), "#FF595E"))
    objects.append(obj("Left Goal", [{"type": "BoxCollider", "isTrigger": True, "size": [0.5, 2 * half_gap]},
                                     {"type": "GoalZone", "match": "#match", "side": 1,
                                      "onGoal": [fire("#leftsparkles")]}], pos=(-8.3, 0)))
    objects.append(obj("Right Goal", [{"type": "BoxCollider", "isTrigger": True, "size": [0.5, 2 * half_gap]},
                                      {"type": "GoalZone", "match": "#match", "side": 0,
                                       "onGoal": [fire("#rightsparkles")]}], pos=(8.3, 0)))
    objects.append(obj("Match", [{"type": "MatchScore", "scoreTexts": ["#score0", "#score1"], "winScore": 5,
                                  "ball": "#puck", "serveSpots": [[-2, 0], [2, 0]], "serveDelay": 1,
                                  "onChildScores": [sound("Goal"), play("#goalvoice")],
                                  "onComputerScores": [sound("Goal"), play("#nicetryvoice")],
                                  "onChildWins": [sound("WinGame"), play("#winvoice")],
                                  "onComputerWins": [sound("LoseGame"), play("#goodgamevoice")]}], id="match"))
    return objects + hud(two_sides=True)


def shot_ball(name, id_, picture, at, radius, ball, shot, order=5, scale=1, tag="Ball", hit=None, extra=()):
    comps = [sprite(picture, order), {"type": "CircleCollider", "radius": radius / scale}, body("dynamic", **ball),
             dict({"type": "FlickShot", "onShot": [play("#kick")], "onMiss": [play("#almostvoice")]}, **shot)]
    if hit:
        comps.append({"type": "HitSound", "minImpactSpeed": 1.5, "onHit": hit})
    comps += list(extra)
    return obj(name, comps, id=id_, tag=tag, pos=at, scale=scale)


def points_match(on_score):
    return obj("Match", [{"type": "MatchScore", "scoreTexts": ["#score0"], "onChildScores": on_score}], id="match")


def football():
    objects = [camera("#3DBB6B"), background("pitch"), sounds()] + voices("say_football") + frame_walls()
    objects.append(obj("Goal Net", [sprite("goal_net", 1)], pos=(8.0, 0)))
    for side, y in (("Upper", 2.0), ("Lower", -2.0)):
        objects.append(obj(side + " Post", [{"type": "CircleCollider", "radius": 0.15}, body("static", restitution=0.6)],
                           pos=(7.4, y)))
        objects.append(wall(side + " Net Side", (8.2, y * 1.06), (1.4, 0.2), 0.2))
    objects.append(wall("Net Back", (8.8, 0), (0.3, 4.2), 0.1))
    objects.append(sparkles("Goal Sparkles", "goalsparkles", (7.6, 0), "#FFCA3A"))
    objects.append(obj("Goal", [{"type": "BoxCollider", "isTrigger": True, "size": [0.9, 3.8]},
                                {"type": "GoalZone", "match": "#match", "side": 0, "onGoal": [fire("#goalsparkles")]}],
                       pos=(8.1, 0)))
    objects.append(obj("Keeper", [sprite("keeper", 4), {"type": "BoxCollider", "size": [1.0, 2.0]},
                                  body("kinematic", restitution=0.5),
                                  {"type": "Patrol", "from": [6.5, -1.5], "to": [6.5, 1.5], "speed": 1.4}],
                       pos=(6.5, 0), scale=0.9))
    objects.append(shot_ball("Ball", "ball", "football", (-4, 0), 0.5,
                             dict(gravityScale=0, linearDamping=0.5, restitution=0.5, bullet=True),
                             dict(power=4, maxSpeed=16, tapShot=[12, 1.2], shotTime=3, resetDelay=0.8),
                             hit=[sound("collisionpuck")]))
    objects += hint("#ball", (6.9, 1.6))
    objects.append(points_match([sound("Goal"), play("#goalvoice")]))
    return objects + hud()


HOOP = (5.3, 1.1)


def basketball():
    objects = [camera("#FF924C"), background("court"), sounds()] + voices("say_basketball")
    objects += [wall("Floor", (0, -4.7), (20, 0.6), 0.6), wall("Left Wall", (-9.2, 0), (0.6, 12), 0.5),
                wall("Right Wall", (9.2, 0), (0.6, 12), 0.5), wall("Ceiling", (0, 5.6), (20, 0.6), 0.5)]
    hx, hy = HOOP
    objects.append(obj("Backboard", [sprite("backboard", 2), {"type": "BoxCollider", "size": [0.4, 3.2]},
                                     body("static", restitution=0.5)], pos=(hx + 1.2, hy + 1.2)))
    objects.append(obj("Hoop", [sprite("hoop", 6)], pos=(hx, hy)))
    for side, dx in (("Front", -1.05), ("Back", 0.9)):
        objects.append(obj(side + " Rim", [{"type": "CircleCollider", "radius": 0.12}, body("static", restitution=0.4)],
                           pos=(hx + dx, hy + 0.55)))
    objects.append(sparkles("Hoop Sparkles", "hoopsparkles", (hx, hy), "#FFCA3A"))
    objects.append(obj("Basket", [{"type": "BoxCollider", "isTrigger": True, "size": [1.1, 0.3]},
                                  {"type": "GoalZone", "match": "#match", "side": 0, "onlyFalling": True,
                                   "onGoal": [fire("#hoopsparkles")]}], pos=(hx - 0.07, hy + 0.15)))
    objects.append(shot_ball("Ball", "ball", "basketball", (-5.5, -3.95), 0.45,
                             dict(gravityScale=1, linearDamping=0.05, restitution=0.55, bullet=True),
                             dict(power=3, maxSpeed=15, tapShot=[5.5, 13.25], shotTime=3.5, resetDelay=0.6,
                                  aimAt=[r(hx - 0.1), r(hy + 0.65)], aimHelp=35, lobAngle=60),
                             scale=0.9, hit=[sound("collisionpuck")]))
    objects += hint("#ball", (hx - 1.0, hy + 1.6))
    objects.append(points_match([sound("Goal"), play("#greatvoice")]))
    return objects + hud()


def pin_spots():
    spots = []
    for row in range(4):
        for i in range(row + 1):
            spots.append((r((i - row / 2) * 0.75), r(0.9 + row * 0.65)))
    return spots


def bowling():
    objects = [camera("#9B5DE5"), background("lane"), sounds()] + voices("say_bowling") + frame_walls()
    objects += [wall("Left Gutter", (-3.9, 0), (0.6, 12), 0.3), wall("Right Gutter", (3.9, 0), (0.6, 12), 0.3)]
    objects.append(voice("Count Voice", "countvoice", None))
    objects.append(obj("Pin Sound", [{"type": "AudioSource", "clip": "fx_pins_fall", "playOnAwake": False,
                                       "volume": EFFECTS_VOLUME}], id="pinsound"))
    for i, (x, y) in enumerate(pin_spots()):
        objects.append(obj("Pin%d" % (i + 1), [sprite("pin", 4), {"type": "CircleCollider", "radius": 0.28},
                                               body("dynamic", gravityScale=0, linearDamping=1.8, angularDamping=2,
                                                    restitution=0.5, density=0.6)],
                           id="pin%d" % i, tag="Pin", pos=(x, y)))
    objects.append(shot_ball("Ball", "ball", "bowling_ball", (0, -3.8), 0.42,
                             dict(gravityScale=0, linearDamping=0.25, density=3, restitution=0.2, bullet=True),
                             dict(power=3.5, maxSpeed=14, tapShot=[0, 9], shotTime=3.5, resetDelay=1.0,
                                  onSettle=[bind("#deck", "PinDeck", "Count")],
                                  onReset=[bind("#deck", "PinDeck", "Reset")]),
                             hit=[play("#pinsound")]))
    objects += hint("#ball", (0, 1.4))
    objects.append(obj("Deck", [{"type": "PinDeck", "pins": ["#pin%d" % i for i in range(10)], "shot": "#ball",
                                 "match": "#match", "fallDistance": 0.2, "voice": "#countvoice",
                                 "countVoices": ["number_%d" % n for n in range(1, 11)]}], id="deck"))
    objects.append(points_match([sound("Goal")]))
    return objects + hud()


BOARD = (0, 1.0)
BOARD_SCALE = 0.95


def darts():
    objects = [camera("#283163"), background("bg_night"), sounds()] + voices("say_darts") + frame_walls(restitution=0.2)
    radii = [r(px * BOARD_SCALE / 100) for px in (15, 35, 80, 130, 180, 230, 258)]
    objects.append(obj("Board", [sprite("dartboard", 1),
                                 {"type": "DartBoard", "dart": "#ball", "shot": "#ball", "match": "#match",
                                  "ringRadii": radii, "ringPoints": [10, 8, 6, 5, 4, 2, 1],
                                  "onRing": [play("#darthit"), fire("#boardsparkles")]}],
                       id="board", pos=BOARD, scale=BOARD_SCALE))
    objects.append(obj("Dart Hit", [{"type": "AudioSource", "clip": "fx_dart_hit", "playOnAwake": False,
                                      "volume": EFFECTS_VOLUME}], id="darthit"))
    objects.append(sparkles("Board Sparkles", "boardsparkles", BOARD, "#FFCA3A"))
    objects.append(shot_ball("Dart", "ball", "dart", (0, -3.8), 0.15,
                             dict(gravityScale=0, linearDamping=2.5, fixedRotation=True),
                             dict(power=3.5, maxSpeed=18, tapShot=[0, 13.5], shotTime=2.5, resetDelay=1.3,
                                  onSettle=[bind("#board", "DartBoard", "Score")]),
                             order=6, tag="Dart", extra=[{"type": "PointAlongFlight", "pointsAt": 90}]))
    objects += hint("#ball", "#board")
    objects.append(points_match([play("#greatvoice")]))
    return objects + hud()
