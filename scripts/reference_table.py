# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a reference table under tests/data/, or with --check says whether the one
checked in is still what its script computes (the test run checks it that way)."""
import os
import sys


def write_or_check(name, content, argv):
    """name: the file in tests/data/; content: the table; argv: the script's arguments.
    Returns the script's exit code."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "tests", "data", name)
    if argv == ["--check"]:
        with open(path, encoding="ascii") as f:
            if f.read() != content:
                print("%s is out of date: run %s" % (path, sys.argv[0]), file=sys.stderr)
                return 1
        return 0
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(content)
    print("wrote %s" % path)
    return 0
