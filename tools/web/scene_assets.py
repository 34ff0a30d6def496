#!/usr/bin/env python3
"""Writes which asset files each scene needs, for a browser that fetches them per scene.

A scene file names its sprites, sounds, cartoons, shaders and object files by
bare name in its fields and binding arguments; every string in the file that
is the name of a packaged asset is taken as one of its files (a string that
only happens to match costs a download, never a missing picture). Files the
program asks for by name outside any scene (its own panels), the scene files
themselves and the sample content are listed under "always": the first frame
of any scene needs them.

    scene_assets.py --assets assets/ --packed DIR --out FILE.json [--first MenuScene]

Paths in the list are relative to the site's asset folder; sizes are of the
packed files, so a loader can show progress and a bench can add them up.
"""
import argparse
import json
import os
import sys

# Where a bare name in a scene file may lead, in the packed folder or the
# source assets folder: (folder, extensions).
NAMED_KINDS = [
    ("sprites", (".png", ".jpg")),
    ("textures", (".png", ".jpg")),
    ("pictures", (".png", ".jpg")),
    ("audio", (".ogg", ".wav")),
    ("video", (".webm", ".mp4", ".mkv")),
    ("shaders", (".json",)),
    ("objects", (".json",)),
]

# Folders of the source assets that every scene may read.
ALWAYS_FOLDERS = ["scenes", "objects", "shaders", "content"]


def strings_in(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for k, v in node.items():
            yield from strings_in(v)
    elif isinstance(node, list):
        for v in node:
            yield from strings_in(v)


def index_files(roots):
    """name -> relative path of the first file found for it, kind by kind."""
    found = {}
    for folder, exts in NAMED_KINDS:
        for root in roots:
            d = os.path.join(root, folder)
            if not os.path.isdir(d):
                continue
            for f in sorted(os.listdir(d)):
                base, ext = os.path.splitext(f)
                if ext in exts and not f.startswith("."):
                    found.setdefault((folder, base), f"{folder}/{f}")
    by_name = {}
    for (folder, base), rel in sorted(found.items()):
        by_name.setdefault(base, []).append(rel)
    return by_name


def files_under(root, folder):
    d = os.path.join(root, folder)
    out = []
    for dirpath, _, files in os.walk(d):
        for f in files:
            if not f.startswith("."):
                out.append(os.path.relpath(os.path.join(dirpath, f), root))
    return sorted(out)


def size_of(rel, roots):
    for root in roots:
        p = os.path.join(root, rel)
        if os.path.isfile(p):
            return os.path.getsize(p)
    return None


def named_files(strings, by_name, seen=None):
    out = set()
    for s in strings:
        out.update(by_name.get(s, ()))
    return out


def build(assets_dir, packed_dir, program_names, first):
    roots = [packed_dir, assets_dir]
    by_name = index_files(roots)
    always = set()
    for folder in ALWAYS_FOLDERS:
        always.update(files_under(assets_dir, folder))
    always.update(named_files(program_names, by_name))
    # Object files name assets of their own.
    for rel in sorted(always):
        if rel.startswith("objects/") and rel.endswith(".json"):
            with open(os.path.join(assets_dir, rel)) as f:
                always.update(named_files(strings_in(json.load(f)), by_name))

    scenes = {}
    scene_dir = os.path.join(assets_dir, "scenes")
    for f in sorted(os.listdir(scene_dir)):
        if not f.endswith(".json"):
            continue
        with open(os.path.join(scene_dir, f)) as fh:
            doc = json.load(fh)
        files = sorted(named_files(strings_in(doc), by_name) - always)
        scenes[f[:-5]] = {"files": files, "bytes": sum(size_of(r, roots) or 0 for r in files)}
    if first not in scenes:
        raise SystemExit(f"scene_assets: no scene '{first}' in {scene_dir}")

    listed = set(always).union(*(set(s["files"]) for s in scenes.values()))
    packaged = set()
    for folder in ("sprites", "audio", "video"):
        packaged.update(files_under(packed_dir, folder))
    always_sorted = sorted(always)
    return {
        "first": first,
        "always": {"files": always_sorted, "bytes": sum(size_of(r, roots) or 0 for r in always_sorted)},
        "scenes": scenes,
        # Packaged but named by no scene: fetched last, in the background.
        "rest": sorted(packaged - listed),
    }


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True, help="the source assets folder (scenes, objects, shaders, content)")
    ap.add_argument("--packed", required=True, help="the packed sprites, audio and video")
    ap.add_argument("--program", help="JSON list of asset names the program asks for outside scene files")
    ap.add_argument("--first", default="MenuScene")
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    names = []
    if args.program:
        with open(args.program) as f:
            names = json.load(f)
    result = build(args.assets, args.packed, names, args.first)
    tmp = args.out + ".part"
    with open(tmp, "w") as f:
        json.dump(result, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
