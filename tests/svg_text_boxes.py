#!/usr/bin/env python3
"""veldachart's SVG charts in headless Chromium: each picture is rendered to a PNG, and the box of
every text, as the browser lays it out with the fonts it has, must lie inside the house or the
centre panel that the text names (data-box="h3" -> rect id="box-h3"), and no two texts of a
box may cover each other (the most crowded houses found, natal and forecast, among them).

    svg_text_boxes.py --veldachart PATH --out DIR [--chromium PATH] [--png-dir DIR]

Exits 77 (skipped) when no Chromium is installed.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Births whose pictures are checked: the golden birth, long texts, French, a forecast.
WANG = ["--date", "1990-09-05", "--time", "14:35", "--sex", "f", "--offset", "+8:00", "--lon", "116E23", "--lat", "39N54",
        "--name", "WANG", "--first-name", "LI", "--person", "905"]
CHARTS = [
    ("wang", ["natal"] + WANG),
    # The README's birth: its picture is docs/chart-dupont.png.
    ("dupont", ["natal", "--date", "1990-05-17", "--time", "14:30", "--sex", "f", "--tz", "Europe/Paris", "--name", "DUPONT",
                "--first-name", "MARIE", "--person", "42"]),
    ("buenos-aires", ["natal", "--date", "1985-03-10", "--time", "06:20", "--sex", "m", "--tz",
                      "America/Argentina/Buenos_Aires", "--name", "ETCHEVERRÍAGÓM", "--first-name", "MARÍA JOSÉ ÁLV"]),
    ("french", ["natal", "--date", "1975-11-30", "--time", "23:50", "--sex", "f", "--tz", "Europe/Paris", "--lang", "fr",
                "--rat", "23", "--name", "LEFÈVRE", "--first-name", "HÉLOÏSE"]),
    ("leap", ["natal", "--date", "2020-06-01", "--time", "12:00", "--sex", "m", "--offset", "+8:00", "--lon", "116E23",
              "--lat", "39N54"]),
]
# The most crowded houses of some two thousand births: 17 stars, 16 of them minor (odd), and
# their forecasts, which add the moving stars below them.
CROWDED = [
    ("crowded-1971", ["natal", "--date", "1971-12-03", "--time", "17:10", "--sex", "f", "--offset", "+8:00", "--lon", "116E23",
                      "--lat", "39N54", "--person", "71"]),
    ("crowded-1977", ["natal", "--date", "1977-04-17", "--time", "17:10", "--sex", "m", "--offset", "+8:00", "--lon", "116E23",
                      "--lat", "39N54", "--person", "77"]),
]
# The fullest house found among a quarter of a million births and their forecasts: two main
# stars, 17 minor ones and, in the forecast, three moving stars. Its rows set the height of every
# house: a row too few in its measure puts the last stars on its foot.
FULLEST = [
    ("fullest-1979", ["natal", "--date", "1979-03-22", "--time", "04:10", "--sex", "f", "--offset", "+8:00", "--lon", "116E23",
                      "--lat", "39N54", "--person", "79"]),
]
FULLEST_FORECASTS = [
    ("fullest-1979-forecast", ["forecast", "--person", "79", "--date", "2030-03-15", "--time", "12:00", "--offset", "+8:00"]),
]
# Names the centre must cut: letters wider than most (Æ), and signs the CJK fonts draw a full em
# wide, which the drawing measures within 2 %, so that a letter kept past the cut shows.
CUT = [
    ("cut-wide-letters", ["natal", "--date", "1990-05-17", "--time", "14:30", "--sex", "f", "--tz", "Europe/Paris",
                          "--name", "Æ" * 14, "--first-name", "Æ" * 14]),
    ("cut-full-width", ["natal", "--date", "1990-05-17", "--time", "14:30", "--sex", "m", "--tz", "Europe/Paris",
                        "--name", "×" * 14, "--first-name", "×" * 14]),
]
FORECAST = ("wang-forecast", ["forecast", "--person", "905", "--date", "2024-02-15", "--time", "09:05", "--offset", "+8:00"])
CROWDED_FORECASTS = [
    ("crowded-1971-forecast", ["forecast", "--person", "71", "--date", "2025-06-01", "--time", "12:00", "--offset", "+8:00"]),
    ("crowded-1977-forecast", ["forecast", "--person", "77", "--date", "2024-11-20", "--time", "08:00", "--offset", "+8:00"]),
]

PAGE = """<!doctype html><html><head><meta charset="utf-8"></head><body style="margin:0">%s
<script>
const bad = [];
let count = 0;
for (const t of document.querySelectorAll('text[data-box]')) {
  const r = document.getElementById('box-' + t.dataset.box);
  const b = t.getBBox();
  const x = +r.getAttribute('x'), y = +r.getAttribute('y'), w = +r.getAttribute('width'), h = +r.getAttribute('height');
  count++;
  if (!r || b.width <= 0 || b.x < x || b.y < y || b.x + b.width > x + w || b.y + b.height > y + h)
    bad.push({box: t.dataset.box, text: t.textContent, bbox: [b.x, b.y, b.width, b.height], rect: [x, y, w, h]});
}
// No two texts of a box cover each other. A text's box holds the font's whole ascent and descent,
// which reach a little into the rows above and below: rows are apart when they share less than
// two fifths of the lower one's height.
const texts = [...document.querySelectorAll('text[data-box]')].map(t => ({t, b: t.getBBox()}));
for (let i = 0; i < texts.length; i++)
  for (let j = i + 1; j < texts.length; j++) {
    const p = texts[i], q = texts[j];
    if (p.t.dataset.box !== q.t.dataset.box) continue;
    const dx = Math.min(p.b.x + p.b.width, q.b.x + q.b.width) - Math.max(p.b.x, q.b.x);
    const dy = Math.min(p.b.y + p.b.height, q.b.y + q.b.height) - Math.max(p.b.y, q.b.y);
    if (dx > 0.5 && dy > 0.4 * Math.min(p.b.height, q.b.height))
      bad.push({box: p.t.dataset.box, overlap: [p.t.textContent, q.t.textContent], by: [dx, dy]});
  }
// A house's stars lie wholly between its head (title, branch, marks) and its foot (ages, element).
const HEAD = ['title', 'branch', 'mark'], FOOT = ['age', 'nature'];
const bands = {};
for (const {t, b} of texts) {
  const band = bands[t.dataset.box] ||= {head: -Infinity, foot: Infinity, stars: []};
  if (HEAD.includes(t.getAttribute('class'))) band.head = Math.max(band.head, b.y + b.height);
  else if (FOOT.includes(t.getAttribute('class'))) band.foot = Math.min(band.foot, b.y);
  else band.stars.push({t, b});
}
for (const [box, band] of Object.entries(bands)) {
  if (box === 'centre') continue;
  for (const {t, b} of band.stars)
    if (b.y < band.head || b.y + b.height > band.foot)
      bad.push({box, outOfBand: t.textContent, bbox: [b.y, b.y + b.height], between: [band.head, band.foot]});
}
// Texts keep as much room from the right side of their box as they keep from its left side
// (within a pixel: a line set to end at the margin may reach past it by a glyph's overhang).
const inset = {};
for (const {t, b} of texts) {
  const r = document.getElementById('box-' + t.dataset.box);
  inset[t.dataset.box] = Math.min(inset[t.dataset.box] ?? Infinity, b.x - +r.getAttribute('x'));
}
for (const {t, b} of texts) {
  const r = document.getElementById('box-' + t.dataset.box);
  const right = +r.getAttribute('x') + +r.getAttribute('width') - (b.x + b.width);
  if (right < inset[t.dataset.box] - 1)
    bad.push({box: t.dataset.box, margin: t.textContent, right, left: inset[t.dataset.box]});
}
const out = document.createElement('pre');
out.id = 'result';
out.textContent = JSON.stringify({count, bad});
document.body.appendChild(out);
</script></body></html>
"""


def chromium_args(chromium, profile):
    args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    return args


def text_boxes(chromium, svg_path, work):
    """The texts of an SVG whose boxes leave their rects, as Chromium lays them out."""
    svg = open(svg_path, encoding="utf-8").read()
    svg = re.sub(r"^<\?xml[^>]*>\s*", "", svg)
    page = os.path.join(work, os.path.basename(svg_path) + ".html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(PAGE % svg)
    with tempfile.TemporaryDirectory(dir=work) as profile:
        dom = subprocess.run(chromium_args(chromium, profile) + ["--dump-dom", "file://" + page],
                             capture_output=True, text=True, timeout=120).stdout
    m = re.search(r'<pre id="result">(.*?)</pre>', dom, re.S)
    if not m:
        raise RuntimeError("no result in the page Chromium dumped for " + svg_path)
    return json.loads(m.group(1).replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&"))


def screenshot(chromium, svg_path, png_path, work):
    size = re.search(r'width="([0-9.]+)" height="([0-9.]+)"', open(svg_path, encoding="utf-8").read())
    w, h = int(float(size.group(1))) + 1, int(float(size.group(2))) + 1
    with tempfile.TemporaryDirectory(dir=work) as profile:
        subprocess.run(chromium_args(chromium, profile) + ["--screenshot=" + png_path, "--window-size=%d,%d" % (w, h),
                                                           "file://" + svg_path],
                       capture_output=True, timeout=120, check=True)
    return os.path.getsize(png_path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--veldachart", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--chromium", default=shutil.which("chromium") or shutil.which("chromium-browser"))
    ap.add_argument("--fixture", help="an SVG whose text overflows: the check must find it")
    args = ap.parse_args()
    if not args.chromium or not os.path.exists(args.chromium):
        print("no chromium: skipped")
        return 77
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    failures = 0
    svgs = []
    for name, cmd in CHARTS + CROWDED + FULLEST + CUT + [FORECAST] + CROWDED_FORECASTS + FULLEST_FORECASTS:
        folder = os.path.join(args.out, name[:-len("-forecast")] if name.endswith("-forecast") else name)
        svg = os.path.join(args.out, name + ".svg")
        r = subprocess.run([args.veldachart] + cmd + ["--dir", folder, "--svg", svg], capture_output=True, text=True)
        if r.returncode != 0:
            print(name, "veldachart failed:", r.stderr)
            failures += 1
            continue
        svgs.append((name, svg))
    for name, svg in svgs:
        result = text_boxes(args.chromium, svg, args.out)
        if result["count"] < 100:
            print(name, ": only", result["count"], "texts with a box")
            failures += 1
        for b in result["bad"]:
            print(name, ": text leaves its box or covers another", b)
            failures += 1
        png = os.path.join(args.out, name + ".png")
        if screenshot(args.chromium, svg, png, args.out) < 20000:
            print(name, ": the screenshot is nearly empty")
            failures += 1
        print(name, ":", result["count"], "texts inside their boxes" if not result["bad"] else "texts checked")
    if args.fixture:
        caught = text_boxes(args.chromium, args.fixture, args.out)
        flagged = {b.get("text") or b.get("margin") or b.get("outOfBand") for b in caught["bad"]}
        if flagged != {"a line far too long for its house, running out", "above the centre"}:
            print("the overflowing fixture gave", caught, "instead of its two texts out of their boxes alone")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
