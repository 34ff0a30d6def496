#!/usr/bin/env python3
"""Makes a built site folder installable and playable offline.

Adds to SITE: the web app manifest and its icons (painted by the sprite tool
as app_icon_N), the page's offline script, offline.json (every file of the
build with its size and SHA-256, the files the hub's first frame needs, and
each scene's files) and the service worker, stamped with the build's content
hash so every change of any file is a new version. The page gets the links
to them in its head.

    make_pwa.py --site DIR --icons SPRITES_DIR --pwa src/web/pwa
                [--lists scene_assets.json] [--asset-root assets] [--first MenuScene]

Without --lists the site's assets travel inside the program's own data file:
every file of the site is cached before the first hub frame's visit ends and
no scene has files of its own.
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import sys

NAME = "playnest"
# The hub's sky (its camera's background) behind the icon while the program
# starts, and the brand's sky for the browser's own bars.
BACKGROUND = "#A9E4F5"
THEME = "#4CC9F0"
# The sizes browsers and home screens ask for; 192 and 512 are what Chromium
# requires to install, 180 is the home-screen icon of iPad and iPhone.
ICON_SIZES = [48, 72, 96, 128, 144, 180, 192, 256, 384, 512]
# Files the worker and the list describe but that are not part of the list.
NOT_LISTED = {"sw.js", "offline.json"}
HEAD_MARK = "<!-- playnest offline -->"


def sha256_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()


def write_atomic(path, data):
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    os.replace(tmp, path)


def copy_icons(site, icons_dir):
    os.makedirs(os.path.join(site, "icons"), exist_ok=True)
    entries = []
    for n in ICON_SIZES:
        src = os.path.join(icons_dir, f"app_icon_{n}.png")
        if not os.path.isfile(src):
            raise SystemExit(f"make_pwa: {src} is missing (the sprite manifest paints app_icon_{n})")
        shutil.copyfile(src, os.path.join(site, "icons", f"icon-{n}.png"))
        # The bird sits inside the middle 60 %: the same picture serves a
        # launcher that masks icons to a circle or a rounded square.
        entries.append({"src": f"icons/icon-{n}.png", "sizes": f"{n}x{n}", "type": "image/png", "purpose": "any"})
        if n in (192, 512):
            entries.append({"src": f"icons/icon-{n}.png", "sizes": f"{n}x{n}", "type": "image/png",
                            "purpose": "maskable"})
    return entries


def manifest(icons):
    return {
        "id": "./",
        "name": NAME,
        "short_name": NAME,
        "description": "Learning and play for young children: letters, numbers, colours, painting, sports and cartoons.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        "categories": ["education", "kids", "games"],
        "icons": icons,
    }


def patch_page(site):
    page = os.path.join(site, "index.html")
    with open(page, encoding="utf-8") as f:
        html = f.read()
    if HEAD_MARK in html:
        return
    tags = (f"{HEAD_MARK}\n"
            '<link rel="manifest" href="manifest.webmanifest">\n'
            f'<meta name="theme-color" content="{THEME}">\n'
            '<link rel="icon" href="icons/icon-48.png" sizes="48x48">\n'
            '<link rel="apple-touch-icon" href="icons/icon-180.png">\n'
            '<meta name="mobile-web-app-capable" content="yes">\n'
            '<meta name="apple-mobile-web-app-capable" content="yes">\n'
            '<script src="pwa.js"></script>\n')
    if not re.search(r"</head>", html, re.I):
        raise SystemExit(f"make_pwa: {page} has no </head> to add the manifest link to")
    html = re.sub(r"</head>", lambda m: tags + m.group(0), html, count=1, flags=re.I)
    write_atomic(page, html)


def site_files(site):
    out = []
    for dirpath, _, files in os.walk(site):
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), site).replace(os.sep, "/")
            if rel in NOT_LISTED or f.startswith(".") or f.endswith(".part"):
                continue
            out.append(rel)
    return sorted(out)


def offline_list(site, lists, asset_root, first):
    files = {rel: {"size": os.path.getsize(os.path.join(site, rel)), "sha256": sha256_file(os.path.join(site, rel))}
             for rel in site_files(site)}
    prefix = asset_root.rstrip("/") + "/" if asset_root else ""

    def present(paths):
        out = [prefix + p for p in paths]
        missing = [p for p in out if p not in files]
        if missing:
            raise SystemExit(f"make_pwa: the scene lists name files the site lacks: {', '.join(missing[:5])}")
        return out

    if lists is None:
        always, scenes = [], {}
    else:
        always = present(lists["always"]["files"])
        scenes = {name: present(s["files"]) for name, s in lists["scenes"].items()}
        if first not in scenes:
            raise SystemExit(f"make_pwa: no scene '{first}' in the scene lists")
    program = [rel for rel in files if not (prefix and rel.startswith(prefix))]
    core = sorted(set(program) | set(always) | set(scenes.get(first, [])))
    # The build's content hash: every file's name and bytes.
    h = hashlib.sha256()
    for rel in sorted(files):
        h.update(f"{rel}\0{files[rel]['sha256']}\n".encode())
    version = h.hexdigest()[:16]
    return {"version": version, "first": first, "core": core, "always": always, "scenes": scenes, "files": files}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", required=True)
    ap.add_argument("--lists")
    ap.add_argument("--icons", required=True)
    ap.add_argument("--pwa", required=True)
    ap.add_argument("--asset-root", default="assets")
    ap.add_argument("--first", default="MenuScene")
    args = ap.parse_args(argv)

    icons = copy_icons(args.site, args.icons)
    write_atomic(os.path.join(args.site, "manifest.webmanifest"), json.dumps(manifest(icons), indent=1) + "\n")
    shutil.copyfile(os.path.join(args.pwa, "pwa.js"), os.path.join(args.site, "pwa.js"))
    patch_page(args.site)
    lists = None
    if args.lists:
        with open(args.lists) as f:
            lists = json.load(f)
    listed = offline_list(args.site, lists, args.asset_root, args.first)
    body = (json.dumps(listed, indent=0, sort_keys=True) + "\n").encode()
    write_atomic(os.path.join(args.site, "offline.json"), body)
    with open(os.path.join(args.pwa, "service_worker.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", listed["version"]).replace("@LIST_SHA256@", hashlib.sha256(body).hexdigest())
    write_atomic(os.path.join(args.site, "sw.js"), worker)
    print(f"make_pwa: version {listed['version']}, {len(listed['files'])} files, "
          f"{len(listed['core'])} before the first hub frame")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
