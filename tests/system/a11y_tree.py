# SPDX-License-Identifier: GPL-3.0-or-later
"""What the accessibility-tree checks share: failing with a message, and finding an
object in the tree below another."""
import sys


def fail(message):
    print(message)
    sys.exit(1)


def find(acc, predicate, depth=0):
    """The first object at or below acc (12 levels at most) that predicate accepts."""
    if acc is None or depth > 12:
        return None
    if predicate(acc):
        return acc
    for i in range(acc.childCount):
        found = find(acc.getChildAtIndex(i), predicate, depth + 1)
        if found is not None:
            return found
    return None
