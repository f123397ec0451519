#!/usr/bin/env python3
"""Writes random dimension cases for scripts/compare_builds.sh.

usage: random_cases.py OUT_DIR COUNT

Each case is an exchange file as the host writes it (CP932 with CR LF, some in UTF-8 with a
byte-order mark or with LF), case_NNN.txt, and its batch options, case_NNN.opts: one line of
"--set NAME=VALUE" arguments. The cases cover extension lines at any angle stored either way
round, measured points on either side and beyond either end, layer-group scales, end marks,
gaps and value formats, and a few selections the tool refuses; then COUNT / 4 chains,
chain_NNN.txt and .opts, with further measured points (some repeated, some on the selected line's
own line) and each place of the value. The same COUNT gives the same files.
"""
import math
import os
import random
import sys


def number(rng, v):
    """A coordinate as the host writes it: a whole number or up to 15 significant digits."""
    if rng.random() < 0.4:
        return str(int(round(v)))
    return repr(float("%.15g" % v))


def case(rng, index, chain=False):
    scale = rng.choice([1, 2, 5, 10, 20, 30, 50, 100, 200, 0.5])
    group = rng.randrange(16)
    angle = rng.choice([0, 90, 180, 270, 45, rng.uniform(0, 360), rng.uniform(89.9, 90.1)])
    t = math.radians(angle)
    length = rng.uniform(1, 5000)
    x0, y0 = rng.uniform(-5000, 5000), rng.uniform(-5000, 5000)
    x1, y1 = x0 + length * math.cos(t), y0 + length * math.sin(t)
    if rng.random() < 0.5:
        x0, y0, x1, y1 = x1, y1, x0, y0
    # The measured point: off the line, on either side; the dimension line point beyond or within.
    nx, ny = -math.sin(t), math.cos(t)
    off = rng.uniform(-6000, 6000)
    along = rng.uniform(-2000, 7000)
    mx = x0 + along * math.cos(t) + off * nx
    my = y0 + along * math.sin(t) + off * ny
    dalong = rng.uniform(-3000, 8000)
    dx, dy = x0 + dalong * math.cos(t), y0 + dalong * math.sin(t)

    scales = [1] * 16
    scales[group] = scale
    lines = [
        "file=C:\\jww\\図面\\平面図.jww",
        "hk 0",
        "hs " + " ".join(str(s) for s in scales),
        "hzs 420 297",
        "hcw 2 2.5 3 3.5 4 5 6 7 8 10",
        "hch 2 2.5 3 3.5 4 5 6 7 8 10",
        "hcd 0 0 0.5 0.5 0.5 1 1 1 1 1",
        "hcc 1 1 2 2 2 3 3 4 4 5",
        "hn 0 0 42000 29700",
        "lg%X %d" % (group, rng.randrange(1, 3)),
        "lgn平面図",
        "ly%X 2" % rng.randrange(16),
        "lyn寸法",
        "lc%d" % rng.choice([1, 2, 3, 5, 9]),
        "lt%d" % rng.choice([1, 2, 5]),
        rng.choice(['cn"$<ＭＳ ゴシック>', 'cn"$<ＭＳ 明朝>']),
        "cn%d" % rng.randrange(1, 11),
        "hp1ln %s %s" % (number(rng, x0), number(rng, y0)),
        "hp2 %s %s" % (number(rng, mx), number(rng, my)),
        "hp3 %s %s" % (number(rng, dx), number(rng, dy)),
        "lg%X" % group,
        "ly2",
        "lc1",
        "lt1",
    ]
    if rng.random() > 0.05:
        lines.append("z3")  # the dimension attribute; without it the tool refuses
    lines.append("%s %s %s %s" % tuple(number(rng, v) for v in (x0, y0, x1, y1)))

    opts = [
        "--set StartMark=%d" % rng.randrange(12),
        "--set EndMark=%d" % rng.randrange(12),
        "--set MarkScale=%s" % rng.choice(["1", "0.5", "2", "1.5"]),
        "--set ArrowLen=%s" % rng.choice(["3", "2.5", "5", "10"]),
        "--set ArrowAngle=%s" % rng.choice(["15", "30", "45", "10"]),
        "--set TextKind=%d" % rng.randrange(11),
        "--set Precision=%d" % rng.randrange(9),
        "--set Rounding=%d" % rng.randrange(3),
        "--set ZeroShow=%d" % rng.randrange(2),
        "--set UnitKind=%d" % rng.randrange(2),
        "--set Comma=%d" % rng.randrange(2),
        "--set AddUnit=%d" % rng.randrange(2),
        "--set FullWidth=%d" % rng.randrange(2),
        "--set DimObject=%d" % (1 if rng.random() < 0.2 else 0),
        "--set TextGap=%s" % rng.choice(["0.5", "1", "0", "2.25"]),
        "--set PointGap=%s" % rng.choice(["2", "0", "1", "3.5"]),
        "--set Overshoot=%s" % rng.choice(["2", "1", "0", "4"]),
        "--set ReverseOverhang=%s" % rng.choice(["2", "1", "5"]),
    ]
    if rng.random() < 0.3:
        opts.append("--set Prefix=%s" % rng.choice(["L=", "W", "φ"]))
    if rng.random() < 0.3:
        opts.append("--set Suffix=%s" % rng.choice(["mm", "(typ.)", "以上"]))

    if chain:
        # Further measured points along the dimension direction, some repeated, some on the
        # selected line's own line, numbered from 4 with gaps; and where the values go.
        points = []
        for k in range(rng.randrange(1, 12)):
            kind = rng.random()
            if kind < 0.1 and points:
                points.append(rng.choice(points))
                continue
            far = 0 if kind < 0.15 else rng.choice([rng.uniform(-6000, 6000),
                                                     rng.uniform(-300, 300)])
            a = rng.uniform(-2000, 7000)
            points.append((x0 + a * math.cos(t) + far * nx, y0 + a * math.sin(t) + far * ny))
        numbers = sorted(rng.sample(range(4, 100), len(points)))
        at = next(i for i, line in enumerate(lines) if line.startswith("hp3 "))
        for n, (px, py) in zip(numbers, points):
            at += 1
            lines.insert(at, "hp%d %s %s" % (n, number(rng, px), number(rng, py)))
        opts.append("--set ValuePlace=%d" % rng.randrange(3))

    encoding = rng.choice(["cp932"] * 6 + ["utf8"] * 2)
    newline = "\r\n" if rng.random() < 0.8 else "\n"
    text = newline.join(lines) + newline
    data = text.encode("cp932") if encoding == "cp932" else b"\xef\xbb\xbf" + text.encode("utf-8")
    return data, " ".join(opts) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: random_cases.py OUT_DIR COUNT\n")
        return 64
    out, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(20261215)
    cases = [("case_%03d" % i, case(rng, i)) for i in range(count)]
    # Chains of further measured points, with each place of the value, from a generator of their
    # own, so that the cases above stay as they were.
    chains = random.Random(20261218)
    cases += [("chain_%03d" % i, case(chains, i, chain=True)) for i in range(max(count // 4, 1))]
    for name, (data, opts) in cases:
        with open(os.path.join(out, name + ".txt"), "wb") as f:
            f.write(data)
        with open(os.path.join(out, name + ".opts"), "w", encoding="utf-8") as f:
            f.write(opts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
