#!/usr/bin/env python3
"""Prints the benchmark record as markdown from Google Benchmark JSON files.

Cases are named <row>/<role>/<size> with role ours, floor or peer; the median
of the repetitions is used. The first table compares ours with floor and peer
at each row's headline size; the second shows the cost per item of ours at
every size a row runs (growth must stay flat)."""
import json
import sys
from collections import defaultdict

HEADLINE = {"B1": "10000", "B1c": "10000", "B2": "10000", "B3": "65536", "B3one": "65536", "B4": "2000", "B4q": "2000", "B2one": "1000", "B6": "2000"}


def load(paths):
    cases = defaultdict(dict)  # (row, size) -> role -> run
    for path in paths:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a program none of whose cases matched the filter
        data = json.loads(text)
        for run in data.get("benchmarks", []):
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                continue
            # A case timed by hand (B7) carries "/manual_time" after its name.
            parts = [p for p in run["run_name"].split("/") if p != "manual_time"]
            if len(parts) < 2:
                continue
            row, role, size = parts[0], parts[1], parts[2] if len(parts) > 2 else ""
            # A single repetition has no aggregate; a median replaces it.
            if run.get("run_type") == "aggregate" or role not in cases[(row, size)]:
                cases[(row, size)][role] = run
    return cases


# Rows whose cost is waiting on the disk, or spent in a child process (B7's
# starts), are compared by wall time; the rest by CPU time, which other work
# on the pinned core does not inflate.
WALL = {"B9", "B7"}


def ns(run):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
    row = run["run_name"].split("/")[0]
    return run["real_time" if row in WALL else "cpu_time"] * scale


def fmt_time(v):
    for unit, div in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if v >= div:
            return f"{v / div:.3g} {unit}"
    return f"{v:.3g} ns"


def allocs(run):
    a = run.get("allocs/iter")
    return "—" if a is None else f"{a:.3g}"


def ratio(a, b):
    return "—" if b is None else f"{ns(a) / ns(b):.2f} ×"


def row_key(key):
    row, size = key
    digits = "".join(c for c in row if c.isdigit())
    return (int(digits or 0), row, int("".join(c for c in size if c.isdigit()) or 0))


# B8's kinds of frame: the case row and how the table names it.
SCENE_ROWS = {"B8": "headless", "B8drawn": "drawn"}


def scene_frames(cases):
    """B8: per scene, kind of frame and window, the frame CPU p99, the worst
    frame and the allocations per frame (cases B8/<scene>/<second>s and
    B8drawn/<scene>/<second>s with those counters)."""
    rows = [(SCENE_ROWS[row], size, role, run) for (row, size), roles in cases.items() if row in SCENE_ROWS
            for role, run in roles.items()]
    if not rows:
        return
    print()
    print("| B8 scene | frames | window | CPU per frame p99 | worst frame | median frame | allocs per frame "
          "| worst allocs in a frame |")
    print("|---|---|---|---|---|---|---|---|")
    for kind, size, scene, run in sorted(rows, key=lambda r: (r[2], r[0] != "headless", int(r[1].rstrip("s")))):
        median = f"{run['median_ms']:.3g} ms" if "median_ms" in run else "—"
        print(f"| {scene} | {kind} | second {size.rstrip('s')} | {run['p99_ms']:.3g} ms | {run['max_ms']:.3g} ms | "
              f"{median} | {run['allocs/frame']:.3g} | {run['worst_allocs/frame']:.3g} |")


def main(paths):
    cases = load(paths)
    print("| row | size | ours | floor | peer | ours / floor | ours / peer | allocs/iter (ours) |")
    print("|---|---|---|---|---|---|---|---|")
    for key in sorted(cases, key=row_key):
        row, size = key
        if size and HEADLINE.get(row, size) != size:
            continue
        roles = cases[key]
        ours = roles.get("ours")
        if not ours:
            continue
        floor, peer = roles.get("floor"), roles.get("peer")
        cells = [row, size or "—", fmt_time(ns(ours)), fmt_time(ns(floor)) if floor else "—",
                 fmt_time(ns(peer)) if peer else "—", ratio(ours, floor), ratio(ours, peer), allocs(ours)]
        print("| " + " | ".join(cells) + " |")
    growth = defaultdict(dict)
    for (row, size), roles in cases.items():
        ours = roles.get("ours")
        if ours and size and ours.get("items_per_second"):
            growth[row][int(size)] = 1e9 / ours["items_per_second"]  # CPU time per item
    scene_frames(cases)
    rows = sorted((r for r in growth if len(growth[r]) > 1), key=lambda r: row_key((r, "0")))
    if not rows:
        return
    sizes = sorted({s for r in rows for s in growth[r]})
    print()
    print("| row (ours, per item) | " + " | ".join(f"{s:,}" for s in sizes) + " | largest / smallest |")
    print("|---|" + "---|" * (len(sizes) + 1))
    for r in rows:
        per = growth[r]
        cells = [fmt_time(per[s]) if s in per else "—" for s in sizes]
        first, last = per[min(per)], per[max(per)]
        print(f"| {r} | " + " | ".join(cells) + f" | {last / first:.2f} × |")


if __name__ == "__main__":
    main(sys.argv[1:])
