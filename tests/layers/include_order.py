#!/usr/bin/env python3
"""Checks that every include in src/ runs downward through the floors of the house.

    app -> live -> output -> curve -> files -> measurement -> device -> base -> platform

A file may include its own floor and the floors below it. Within a floor, logic
(core/) never includes widgets (forms/), and the platform's interfaces never include
their Qt implementations (platform/qt/). Prints each include that runs against the
order and exits 1 when there is one.

Usage: include_order.py SRC_DIR [--expect-faults N]
(--expect-faults: exit 0 only when exactly N faults are found, for the planted tree)
"""
import pathlib
import re
import sys

FLOORS = ["platform", "base", "device", "measurement", "files", "curve", "output", "live", "app"]
RANK = {name: i for i, name in enumerate(FLOORS)}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def floor_of(rel):
    """The floor of a path relative to src/, or None for a path outside the floors."""
    parts = rel.split("/")
    if len(parts) == 1:
        return "app"          # main.cpp: the program's entry
    return parts[0] if parts[0] in RANK else None


def is_forms(rel):
    parts = rel.split("/")
    if len(parts) == 1:
        return True           # main.cpp puts the widgets together
    return len(parts) > 2 and parts[1] in ("forms", "qt")


def check(src):
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        own = floor_of(rel)
        if own is None:
            faults.append(f"{rel}: lies in no floor ({', '.join(FLOORS)})")
            continue
        for no, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if "/" not in target:
                continue      # a header beside the file
            other = floor_of(target)
            if other is None:
                continue      # generated files and the like
            where = f"{rel}:{no}: includes {target}"
            if RANK[other] > RANK[own]:
                faults.append(f"{where} ({own} stands below {other})")
            elif not is_forms(rel) and is_forms(target):
                faults.append(f"{where} (logic includes widgets)")
    return faults


def main():
    args = sys.argv[1:]
    expect = None
    if len(args) == 3 and args[1] == "--expect-faults":
        expect = int(args[2])
        args = args[:1]
    if len(args) != 1:
        print("usage: include_order.py SRC_DIR [--expect-faults N]", file=sys.stderr)
        return 2
    faults = check(pathlib.Path(args[0]))
    for f in faults:
        print(f)
    if expect is not None:
        print(f"{len(faults)} fault(s) found, {expect} planted")
        return 0 if len(faults) == expect else 1
    if faults:
        print(f"{len(faults)} include(s) against the order {' -> '.join(reversed(FLOORS))}")
        return 1
    print("includes run downward: " + " -> ".join(reversed(FLOORS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
