#!/usr/bin/env python3
"""Writes the three large host files preview_bench is timed on: the example with many entities
inside the preview's frame (its dimension runs from 0 to 3000 along y 6000). lines10.txt holds
10 MB of short lines, lines50.txt 50 MB of them, texts10.txt 10 MB of short texts. The content is
pseudo-random but the same on every run.

Usage: scripts/preview_hosts.py FOLDER
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def write(path, size, entity):
    with open(os.path.join(HERE, "..", "examples", "JWC_TEMP.TXT"), "rb") as f:
        head = f.read()
    rng = random.Random(36)
    out = [head, b"lg0\r\nly3\r\nlc2\r\n"]
    total = len(head)
    while total < size:
        line = entity(rng)
        out.append(line)
        total += len(line)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(b"".join(out))
    os.replace(tmp, path)


def short_line(rng):
    x = rng.uniform(-500, 3500)
    y = rng.uniform(5500, 6500)
    return b"%.3f %.3f %.3f %.3f\r\n" % (x, y, x + rng.uniform(-40, 40), y + rng.uniform(-40, 40))


WORDS = ["寸法".encode("cp932"), "壁芯".encode("cp932"), b"W1", "ｶﾀｶﾅ".encode("cp932")]


def short_text(rng):
    return b'ch %.3f %.3f 1 0 "%s%d\r\n' % (
        rng.uniform(-500, 3500), rng.uniform(5500, 6500), rng.choice(WORDS), rng.randrange(1000))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "lines10.txt"), 10 << 20, short_line)
    write(os.path.join(folder, "lines50.txt"), 50 << 20, short_line)
    write(os.path.join(folder, "texts10.txt"), 10 << 20, short_text)


if __name__ == "__main__":
    main()
