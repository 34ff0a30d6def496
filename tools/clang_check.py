#!/usr/bin/env python3
"""Compile every source under src/ with clang++ for syntax only.

The browser's and Android's toolchains are clang; gcc accepts a few things
older clang refuses, so the tree is checked with the machine's default clang
using the flags of an existing build tree (its compile_commands.json).
Usage: clang_check.py BUILD_DIR [JOBS]
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def clang_args(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    out = ["clang++", "-fsyntax-only"]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = a != "-c"
            continue
        if a in ("-MD", "-MMD") or a == entry["file"] or a.startswith("-fdiagnostics-color"):
            continue
        out.append(a)
    out.append(entry["file"])
    return out


def main():
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    src = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", "src"))
    # Sources compiled in batches appear as the build tree's batch files.
    batches = os.path.realpath(os.path.join(build, "src"))
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = [e for e in json.load(f)
                   if os.path.realpath(e["file"]).startswith((src + os.sep, batches + os.sep))]

    def check(entry):
        r = subprocess.run(clang_args(entry), cwd=entry["directory"], capture_output=True, text=True)
        return entry["file"], r.returncode, r.stderr

    failed = 0
    with ThreadPoolExecutor(jobs) as pool:
        for path, rc, err in pool.map(check, entries):
            if rc != 0:
                failed += 1
                sys.stderr.write(f"clang: {path}\n{err}\n")
    print(f"clang check: {len(entries) - failed} of {len(entries)} files (or batches of them) compile")
    return 1 if failed or not entries else 0


if __name__ == "__main__":
    sys.exit(main())
