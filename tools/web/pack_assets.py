#!/usr/bin/env python3
"""Makes the small asset set a browser downloads from the generated one.

Sounds become Ogg Vorbis (sox), pictures are recompressed without loss
(optipng), cartoons are copied as they are (WebM already). A file is made
again only when its source is newer; outputs whose source is gone are removed,
so the folder always mirrors the generated set.

    pack_assets.py --generated DIR --out DIR [--jobs N] [--stamp FILE]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# Vorbis quality 3 (about 40 kbit/s for 22 kHz mono): voices and songs stay
# clear for a child's ears at a sixth of the raw size. The fixed per-file cost
# is the codebook header, about 4 KB, which dominates the short voice clips.
VORBIS_QUALITY = "3"

# What each generated folder becomes: (source suffix, output suffix, how).
KINDS = {
    "audio": (".wav", ".ogg", "vorbis"),
    "sprites": (".png", ".png", "optipng"),
    "video": (".webm", ".webm", "copy"),
}


def encode_vorbis(src, dst):
    subprocess.run(["sox", src, "-C", VORBIS_QUALITY, dst], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def optimise_png(src, dst):
    # optipng writes beside its output; a failed run must not leave half a file.
    tmp = dst + ".part"
    shutil.copyfile(src, tmp)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", tmp], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.replace(tmp, dst)


def copy(src, dst):
    shutil.copyfile(src, dst + ".part")
    os.replace(dst + ".part", dst)


HOW = {"vorbis": encode_vorbis, "optipng": optimise_png, "copy": copy}


def tool_missing(kinds):
    needed = {"vorbis": "sox", "optipng": "optipng"}
    for how in kinds:
        exe = needed.get(how)
        if exe and shutil.which(exe) is None:
            return exe
    return None


def plan(generated, out):
    """The (how, source, output) jobs still to do and the stale outputs to remove."""
    jobs, stale = [], []
    for folder, (src_ext, out_ext, how) in KINDS.items():
        src_dir = os.path.join(generated, folder)
        out_dir = os.path.join(out, folder)
        os.makedirs(out_dir, exist_ok=True)
        wanted = set()
        names = sorted(os.listdir(src_dir)) if os.path.isdir(src_dir) else []
        for name in names:
            if not name.endswith(src_ext) or name.startswith("."):
                continue
            base = name[: -len(src_ext)]
            wanted.add(base + out_ext)
            src = os.path.join(src_dir, name)
            dst = os.path.join(out_dir, base + out_ext)
            if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
                jobs.append((how, src, dst))
        for name in os.listdir(out_dir):
            if name not in wanted:
                stale.append(os.path.join(out_dir, name))
    return jobs, stale


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--generated", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--stamp")
    args = ap.parse_args(argv)

    missing = tool_missing(how for _, _, how in KINDS.values())
    if missing:
        print(f"pack_assets: '{missing}' is not installed (run ./dev setup)", file=sys.stderr)
        return 2
    jobs, stale = plan(args.generated, args.out)
    for path in stale:
        os.remove(path)

    def run(job):
        how, src, dst = job
        try:
            HOW[how](src, dst)
            return None
        except subprocess.CalledProcessError as e:
            return f"{src}: {e.stderr.decode(errors='replace').strip()}"

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        failures = [f for f in pool.map(run, jobs) if f]
    for f in failures:
        print(f"pack_assets: {f}", file=sys.stderr)
    if failures:
        return 1
    if args.stamp:
        with tempfile.NamedTemporaryFile("w", dir=os.path.dirname(args.stamp) or ".", delete=False) as t:
            t.write(f"{len(jobs)} made, {len(stale)} removed\n")
        os.replace(t.name, args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
