# Keeps scene files and their generators in step: every generator in tools/scenes is
# run into a temporary file and its output compared byte for byte with the committed
# scene; a scene file too long to keep by hand must have a generator.
#   python3 tests/scenes/check_scene_generators.py SOURCE_ROOT
# Prints one line per fault and exits 1 when there is any.
import os
import re
import subprocess
import sys
import tempfile

# Longer scene files are not kept by hand.
HAND_KEPT_LINES = 300


def snake(scene):
    """The generator's file name for a scene: PlayZoneScene -> play_zone_scene."""
    s = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", scene)
    return re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", s).lower()


def is_generator(path):
    """Generators are scripts (they start with #!); helper modules are not."""
    with open(path, encoding="utf-8") as f:
        return f.readline().startswith("#!")


def first_difference(committed, generated):
    a, b = committed.splitlines(), generated.splitlines()
    for n, (x, y) in enumerate(zip(a, b), start=1):
        if x != y:
            return n, x, y
    n = min(len(a), len(b)) + 1
    return n, a[n - 1] if n <= len(a) else "<end of file>", b[n - 1] if n <= len(b) else "<end of file>"


def short(line, limit=160):
    return line if len(line) <= limit else line[:limit] + "..."


def run_generator(root, script, out):
    """Runs one generator from the source root; returns an error text or None."""
    try:
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        done = subprocess.run([sys.executable, script, out], cwd=root, env=env, capture_output=True, text=True,
                              timeout=120)
    except subprocess.TimeoutExpired:
        return "did not finish within 120 s"
    if done.returncode != 0:
        last = (done.stderr.strip().splitlines() or [""])[-1]
        return "failed (exit %d): %s" % (done.returncode, last)
    if not os.path.exists(out):
        return "wrote nothing to %s" % out
    return None


def check(root):
    """Every fault found under root, as lines for a person."""
    scenes_dir = os.path.join(root, "assets", "scenes")
    tools_dir = os.path.join(root, "tools", "scenes")
    scenes = sorted(f[:-5] for f in os.listdir(scenes_dir) if f.endswith(".json"))
    generators = sorted(f[:-3] for f in os.listdir(tools_dir)
                        if f.endswith(".py") and is_generator(os.path.join(tools_dir, f)))
    by_snake = {snake(s): s for s in scenes}
    faults = []
    for scene in scenes:
        path = os.path.join(scenes_dir, scene + ".json")
        with open(path, encoding="utf-8") as f:
            lines = sum(1 for _ in f)
        if snake(scene) not in generators and lines > HAND_KEPT_LINES:
            faults.append("%s: %d lines and no generator; write tools/scenes/%s.py (files over %d lines are "
                          "generated)" % (scene, lines, snake(scene), HAND_KEPT_LINES))
    with tempfile.TemporaryDirectory() as tmp:
        for gen in generators:
            script = os.path.join("tools", "scenes", gen + ".py")
            scene = by_snake.get(gen)
            if scene is None:
                faults.append("%s: generator without a committed scene file (assets/scenes/<Name>.json with "
                              "snake-case name %s)" % (script, gen))
                continue
            out = os.path.join(tmp, scene + ".json")
            error = run_generator(root, script, out)
            if error:
                faults.append("%s: %s %s" % (scene, script, error))
                continue
            with open(os.path.join(scenes_dir, scene + ".json"), encoding="utf-8") as f:
                committed = f.read()
            with open(out, encoding="utf-8") as f:
                generated = f.read()
            if committed != generated:
                n, was, now = first_difference(committed, generated)
                faults.append("%s: assets/scenes/%s.json differs from what %s writes, first at line %d:\n"
                              "  committed: %s\n  generated: %s\n  run: python3 %s assets/scenes/%s.json"
                              % (scene, scene, script, n, short(was), short(now), script, scene))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    faults = check(root)
    for f in faults:
        print(f)
    if not faults:
        print("every scene file matches its generator")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
