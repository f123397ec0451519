#!/usr/bin/env python3
"""Makes the pictures of what each option draws, from real runs of dimline and jwcview.

usage: scripts/gallery.py [BUILD_DIR]

For each entry of GALLERY below it writes an exchange file as the host would, runs
`dimline --batch` on it with the entry's options, and draws the answer over the host's file with
`jwcview`. It writes:
  docs/gallery/NAME.svg      one picture per entry
  docs/options.md            the page that shows each option beside its picture
  packaging/options.html     the same page for the release zip, with the pictures inside it
  docs/example.png           the picture of the README's example, through scripts/run.sh
BUILD_DIR holds dimline and jwcview (default build/release, built here when missing).
"""
import html
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The host's settings: layer-group scales, text styles, the current layer and pen.
HEAD = [
    "hs {scales}",
    "hzs 420 297",
    "hcw 2 2.5 3 3.5 4 5 6 7 8 10",
    "hch 2 2.5 3 3.5 4 5 6 7 8 10",
    "hcd 0 0 0.5 0.5 0.5 1 1 1 1 1",
    "hcc 1 1 2 2 2 3 3 4 4 5",
    "lg0",
    "ly1",
    "lc2",
    "lt1",
    'cn"$<ＭＳ ゴシック>',
    "cn3",
]

# A vertical extension line, measured 3000 to the right, the dimension line 500 above its top.
BASE = {"line": (0, 0, 0, 2000), "p2": (3000, 0), "p3": (1500, 2500), "scales": "100"}

# A short dimension: measured 300 to the right, where the value does not fit between the lines.
SHORT = {"line": (0, 0, 0, 600), "p2": (300, 0), "p3": (150, 900)}

# A chain along a wall: points 2, 4, 5, 6 and 7, with a narrow segment between two others and one
# at the end.
CHAIN = {"line": (0, 0, 0, 600), "p2": (1500, 0), "p3": (2000, 900),
         "more": [(3000, 0), (3100, 0), (4600, 0), (4700, 0)]}

# name, Japanese caption, English caption, geometry over BASE, options of dimline --batch.
GALLERY = [
    ("arrow", "線矢印（長さ 3、角度 15°）", "Line arrow, length 3, angle 15°",
     {}, {"StartMark": 0, "EndMark": 0}),
    ("arrow_wide", "線矢印（長さ 4、角度 30°）", "Line arrow, length 4, angle 30°",
     {}, {"StartMark": 0, "EndMark": 0, "ArrowLen": 4, "ArrowAngle": 30}),
    ("marker_1_6", "点マーカ △（1）と ▲（6）", "Point markers △ (code 1) and ▲ (code 6)",
     {}, {"StartMark": 1, "EndMark": 6}),
    ("marker_7_5", "点マーカ ●（7）と ■（5）", "Point markers ● (code 7) and ■ (code 5)",
     {}, {"StartMark": 7, "EndMark": 5}),
    ("marker_10_8", "点マーカ ／（10）と ～（8）", "Point markers ／ (code 10) and ～ (code 8)",
     {}, {"StartMark": 10, "EndMark": 8}),
    ("marker_9_4", "点マーカ ＞（9）と ○（4）、端点倍率 2",
     "Point markers ＞ (code 9) and ○ (code 4), marker factor 2",
     {}, {"StartMark": 9, "EndMark": 4, "MarkScale": 2}),
    ("flipped_arrow", "入りきらない線矢印は外側に反転し、寸法線を 2 延長",
     "Line arrows that do not fit flip outside; the dimension line runs on by 2",
     {"line": (0, 0, 0, 600), "p2": (450, 0), "p3": (225, 900)},
     {"StartMark": 0, "EndMark": 0, "ReverseOverhang": 2}),
    ("flipped_marker", "反転した点マーカ ▲、延長なし", "Flipped point markers ▲, no overhang line",
     {"line": (0, 0, 0, 600), "p2": (450, 0), "p3": (225, 900)},
     {"StartMark": 6, "EndMark": 6, "ReverseOverhang": 0}),
    ("value_place_centre", "寸法値の位置：中央（300 の短い寸法）",
     "Value place: in the middle (a short dimension of 300)",
     SHORT, {"ValuePlace": 0}),
    ("value_place_measured", "寸法値の位置：収まらない時は外側（計測点側）",
     "Value place: outside when it does not fit, beside the measured point",
     SHORT, {"ValuePlace": 1}),
    ("value_place_line", "寸法値の位置：収まらない時は外側（寸法補助線側）",
     "Value place: outside when it does not fit, beside the selected line",
     SHORT, {"ValuePlace": 2}),
    ("chain_centre", "直列寸法：計測点を続けて指示（寸法値はすべて中央）",
     "A chain: further measured points, every value in the middle",
     CHAIN, {"ValuePlace": 0, "Precision": 0}),
    ("chain_outside", "直列寸法、寸法値の位置：収まらない時は外側（計測点側）",
     "A chain, value place outside: a narrow value between two lifted, one at the end beyond it",
     CHAIN, {"ValuePlace": 1, "Precision": 0}),
    ("dim_object", "寸法図形として作図（線と値が一つの図形）",
     "Drawn as one dimension object (line and value together)",
     {}, {"DimObject": 1}),
    ("value_precision", "精度 0.01、切り捨て、0 を表示", "Precision 0.01, truncated, zeros shown",
     {"p2": (1234.567, 0), "p3": (600, 2500)}, {"Precision": 2, "Rounding": 0, "ZeroShow": 1}),
    ("value_round_up", "精度 0.1、切り上げ", "Precision 0.1, rounded up",
     {"p2": (1234.567, 0), "p3": (600, 2500)}, {"Precision": 1, "Rounding": 1}),
    ("value_round_half", "精度 1、四捨五入", "Precision 1, rounded half up",
     {"p2": (1234.567, 0), "p3": (600, 2500)}, {"Precision": 0, "Rounding": 2}),
    ("value_metres", "単位 ｍ、精度 0.001、単位を付ける", "Metres, precision 0.001, unit added",
     {"p2": (1234.567, 0), "p3": (600, 2500)}, {"UnitKind": 1, "Precision": 3, "AddUnit": 1}),
    ("value_comma", "3 桁ごとのカンマ、単位 mm を付ける（縮尺 1/500）",
     "Thousands separators, unit mm added (scale 1:500)",
     {"line": (0, 0, 0, 8000), "p2": (12345, 0), "p3": (6000, 10000), "scales": "500"},
     {"Comma": 1, "AddUnit": 1, "Precision": 0}),
    ("value_full_width", "全角の数字", "Full-width digits",
     {}, {"FullWidth": 1}),
    ("value_prefix_suffix", "前に付ける文字 W=、後に付ける文字 (typ.)", "Prefix W=, suffix (typ.)",
     {}, {"Prefix": "W=", "Suffix": "(typ.)"}),
    ("steep", "傾いた寸法補助線（60°）", "A steep extension line (60°)",
     {"line": (0, 0, 1000, 1732.0508), "p2": (2500, 0), "p3": (1800, 2600)}, {}),
    ("near_vertical", "ほぼ垂直な寸法補助線（89.9°）", "A near-vertical extension line (89.9°)",
     {"line": (0, 0, 3.49, 2000), "p2": (3000, 0), "p3": (1500, 2500)}, {}),
    ("horizontal", "水平な寸法補助線：寸法値は下から上へ", "A horizontal extension line: the value reads upward",
     {"line": (0, 0, 2000, 0), "p2": (0, 3000), "p3": (2500, 1500)}, {}),
    ("scale_100", "レイヤグループの縮尺 1/100", "Layer-group scale 1:100",
     {}, {}),
    ("scale_50", "レイヤグループの縮尺 1/50：文字と間隔は用紙上で同じ大きさ",
     "Layer-group scale 1:50: texts and gaps keep their size on paper",
     {"scales": "50"}, {}),
]

DEFAULTS = {"TextKind": 0}


def host_file(geometry):
    g = dict(BASE)
    g.update(geometry)
    scales = " ".join([g["scales"]] + ["100"] * 15)
    lines = [l.format(scales=scales) for l in HEAD]
    lines += ["hp2 %s %s" % g["p2"], "hp3 %s %s" % g["p3"]]
    lines += ["hp%d %s %s" % ((no,) + p) for no, p in enumerate(g.get("more", []), start=4)]
    lines += ["lg0", "ly2", "lc1", "z3", "%s %s %s %s" % g["line"]]
    return "\ufeff" + "\r\n".join(lines) + "\r\n"


def run(build, name, geometry, options, out_svg):
    with tempfile.TemporaryDirectory() as work:
        exchange = os.path.join(work, "JWC_TEMP.TXT")
        host = os.path.join(work, "host.txt")
        for path in (exchange, host):
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(host_file(geometry))
        opts = dict(DEFAULTS)
        opts.update(options)
        cmd = [os.path.join(build, "dimline"), "--batch", "--folder", work,
               "--settings", os.path.join(work, "dimline.dat")]
        for key, value in opts.items():
            cmd += ["--set", "%s=%s" % (key, value)]
        subprocess.run(cmd, check=True)
        subprocess.run([os.path.join(build, "jwcview"), exchange, "--before", host, "-o", out_svg],
                       check=True)
        return " ".join("--set %s=%s" % kv for kv in options.items())


def svg_body(path):
    """The picture without its XML declaration, to sit inside an HTML page."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return text[text.index("<svg"):]


def main():
    default_build = os.path.join(ROOT, "build", "release")
    build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else default_build
    if len(sys.argv) <= 1:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "dimline",
                        "jwcview"], cwd=ROOT, check=True)
    gallery = os.path.join(ROOT, "docs", "gallery")
    os.makedirs(gallery, exist_ok=True)
    rows = []
    for name, ja, en, geometry, options in GALLERY:
        out = os.path.join(gallery, name + ".svg")
        used = run(build, name, geometry, options, out)
        rows.append((name, ja, en, used or "(defaults)", out))
        print("wrote", os.path.relpath(out, ROOT))

    md = ["# 設定と作図 — What each option draws", "",
          "Each picture is a real run: `scripts/gallery.py` writes an exchange file as the host "
          "would",
          "(a vertical extension line, measured 3000 to the right at 1:100, text style 3), runs",
          "`dimline --batch` with the options shown and draws the answer with `jwcview --before`: "
          "the",
          "host's selection in grey underneath, the indicated points 2 and 3 as grey crosses, and "
          "a",
          "scale bar of 10 mm on paper. Options not named keep the dialog's defaults, with",
          "TextKind=0 (the host's current text style).", "",
          "jwcview draws the point markers with simple symbols of its own, since the host's exact",
          "shapes are not known here; each reaches inward from its point by the room that dimline",
          "keeps for it when it decides whether the marks fit (times the marker factor):", "",
          "| code | symbol | drawn as |", "| --- | --- | --- |",
          "| 1, 11 | △ | open triangle, tip at the point, 7.5 mm long |",
          "| 6 | ▲ | the same triangle, filled |",
          "| 9 | ＞ | open arrow of two strokes, 7.5 mm long |",
          "| 2, 5 | □, ■ | square of 2.5 mm, centred; 5 filled |",
          "| 3, 4, 7 | Ｏ, ○, ● | circle 2.5 mm across, centred; 7 filled |",
          "| 8, 10 | ～, ／ | a wave or a stroke at 45 degrees, 5 mm long, centred |",
          "| other | | a small cross |", "",
          "| 設定 (option) | 作図 (drawing) |", "| --- | --- |"]
    for name, ja, en, used, _ in rows:
        md.append("| %s<br>%s<br>`%s` | ![%s](gallery/%s.svg) |" % (ja, en, used, en, name))
    with open(os.path.join(ROOT, "docs", "options.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(md) + "\n")
    print("wrote docs/options.md")

    page = ["<!DOCTYPE html>", '<html lang="ja">', "<head>", '<meta charset="utf-8">',
            "<title>dimline 設定の説明</title>",
            "<style>body{font-family:sans-serif;margin:2em;max-width:60em}"
            "figure{margin:1.5em 0;border-top:1px solid #ccc;padding-top:1em}"
            "figcaption{margin-bottom:.5em}figcaption span{color:#666}"
            "svg{max-width:100%;height:auto;max-height:28em}</style>",
            "</head>", "<body>", "<h1>dimline 設定の説明</h1>",
            "<p>設定画面の各項目で何が作図されるかを示します。どの図も dimline を実際に動かした結果です"
            "（縦の寸法補助線から右へ 3000 の位置を計測、縮尺 1/100、文字種 3）。"
            "灰色は指示した寸法補助線と指示点 2・3、左下の目盛は用紙上の 10 mm です。"
            "点マーカの形は簡略に描いたもので、Jw_cad の実際の形とは異なることがあります。</p>",
            "<p><span>Each picture is a real run of dimline. Grey: the selected line and the "
            "indicated points 2 and 3; the bar is 10 mm on paper. Point markers are drawn simply "
            "and may differ from the host's shapes.</span></p>"]
    for name, ja, en, used, out in rows:
        page += ['<figure id="%s">' % name,
                 "<figcaption>%s<br><span>%s</span></figcaption>"
                 % (html.escape(ja), html.escape(en)),
                 svg_body(out).rstrip("\n"), "</figure>"]
    page += ["</body>", "</html>"]
    page_path = os.path.join(ROOT, "packaging", "options.html")
    with open(page_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(page) + "\n")
    print("wrote packaging/options.html")

    if len(sys.argv) <= 1:
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "run.sh")], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copyfile(os.path.join(ROOT, "build", "run", "answer.png"),
                        os.path.join(ROOT, "docs", "example.png"))
        print("wrote docs/example.png")


if __name__ == "__main__":
    main()
