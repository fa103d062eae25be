#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads screenshots for the end-to-end tests, through ImageMagick's convert.

screen.py top PICTURE R,G,B        prints "x y width" of the topmost window: y is the first row with 200 or
                                   more pixels that are not the background colour R,G,B, and x and width
                                   are those of such pixels 10 rows further down, past the rounded corners
screen.py appeared BEFORE AFTER    the same for the pixels that changed: a window that appeared over others
screen.py pixel PICTURE X Y        prints the colour at X, Y as "r g b"
"""
import subprocess
import sys

ROW = 200


def load(path):
    size = subprocess.run(["convert", path, "-format", "%w %h", "info:"], check=True, capture_output=True,
                          text=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return int(size[0]), int(size[1]), data


def first_row(width, height, row, same):
    """row(y) gives a row's bytes to compare, same(y) the bytes of a row that shows nothing."""
    def differing(y):
        a, b = row(y), same(y)
        return [x for x in range(width) if a[x * 3:x * 3 + 3] != b[x * 3:x * 3 + 3]]

    for y in range(height - 10):
        if row(y) != same(y) and len(differing(y)) >= ROW:
            xs = differing(y + 10)
            return f"{xs[0]} {y} {xs[-1] - xs[0] + 1}"
    return None


def main(args):
    if args[0] == "top":
        width, height, data = load(args[1])
        empty = bytes(int(c) for c in args[2].split(",")) * width
        found = first_row(width, height, lambda y: data[y * width * 3:(y + 1) * width * 3], lambda y: empty)
    elif args[0] == "appeared":
        width, height, before = load(args[1])
        _, _, after = load(args[2])
        found = first_row(width, height, lambda y: after[y * width * 3:(y + 1) * width * 3],
                          lambda y: before[y * width * 3:(y + 1) * width * 3])
    else:
        width, _, data = load(args[1])
        at = (int(args[3]) * width + int(args[2])) * 3
        found = " ".join(str(c) for c in data[at:at + 3])
    if found is None:
        return 1
    print(found)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
