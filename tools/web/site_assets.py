#!/usr/bin/env python3
"""Puts the packed set's files (sounds, pictures, cartoons) under a site's
assets/ folder, so the page can fetch each scene's files on their own, and
writes the scene lists the site uses. The source assets stay in the
program's data file, so the lists keep only packed files; the packed files
no scene names (a voice the code picks by name) join the files every scene
needs, so no scene lacks them. The folder is made afresh: nothing of an
earlier build stays to be listed.

    site_assets.py --lists scene_assets.json --packed DIR --site DIR --out lists.json
"""
import argparse
import json
import os
import shutil
import sys


def packed_only(paths, packed):
    return [p for p in paths if os.path.isfile(os.path.join(packed, p))]


def site_lists(lists, packed):
    always = packed_only(lists["always"]["files"], packed) + packed_only(lists.get("rest", []), packed)
    scenes = {name: packed_only(s["files"], packed) for name, s in lists["scenes"].items()}
    return {"first": lists["first"], "always": {"files": sorted(set(always))},
            "scenes": {name: {"files": files} for name, files in scenes.items()}}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--lists", "--packed", "--site", "--out"):
        ap.add_argument(name, required=True)
    args = ap.parse_args(argv)
    with open(args.lists) as f:
        lists = site_lists(json.load(f), args.packed)
    out = os.path.join(args.site, "assets")
    shutil.rmtree(out, ignore_errors=True)
    paths = set(lists["always"]["files"])
    for scene in lists["scenes"].values():
        paths.update(scene["files"])
    for rel in sorted(paths):
        if os.path.isabs(rel) or ".." in rel.split("/"):
            raise SystemExit(f"site_assets: a listed path leaves the folder: {rel}")
        dst = os.path.join(out, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(os.path.join(args.packed, rel), dst)
    with open(args.out, "w") as f:
        json.dump(lists, f, indent=1, sort_keys=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
