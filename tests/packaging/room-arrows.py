#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The links between the rooms of the tree, read off CMake's own dependency graph of the
program configured afresh (without tests), are exactly the arrows the layout allows: the
program on the window, the window on everything below it, the chart and the toolkit on
the conversions.

    room-arrows.py SOURCE_DIR
"""
import pathlib
import re
import subprocess
import sys
import tempfile

ROOMS = {"cvplot", "ui", "toolkit", "chart", "text", "calc"}
ALLOWED = {
    ("cvplot", "ui"),
    ("ui", "toolkit"), ("ui", "chart"), ("ui", "text"), ("ui", "calc"),
    ("toolkit", "text"),
    ("chart", "text"),
}


def main() -> int:
    source = pathlib.Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as tmp:
        dot = pathlib.Path(tmp) / "graph.dot"
        subprocess.run(["cmake", "-S", str(source), "-B", str(pathlib.Path(tmp) / "build"),
                        "-DCVPLOT_BUILD_TESTS=OFF", f"--graphviz={dot}"], check=True,
                       stdout=subprocess.DEVNULL)
        text = dot.read_text(encoding="utf-8")
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    edges = {(names[a], names[b]) for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text)}
    found = {(a, b) for a, b in edges if a in ROOMS and b in ROOMS}
    missing, extra = ALLOWED - found, found - ALLOWED
    for a, b in sorted(extra):
        print(f"not allowed: {a} -> {b}")
    for a, b in sorted(missing):
        print(f"missing: {a} -> {b}")
    if missing or extra:
        return 1
    print("rooms: " + ", ".join(f"{a} -> {b}" for a, b in sorted(found)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
