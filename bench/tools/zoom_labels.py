#!/usr/bin/env python3
"""How much a printed view thickens with the zoom: the label words inside a
rectangle printed at the whole map and zoomed in to that rectangle, and their
median heights, read from the PDFs' text (pdftotext -bbox).

    bench/tools/zoom_labels.py [MAP] [--orvix ORVIX] [--view LEFT,TOP,RIGHT,BOTTOM]

MAP defaults to the demo (build/resources/demo/demo.orvixmap), the view to
1:5 000 000 around Vienna. The zoomed page's map area is found on the whole
page by the places both pages name (a least-squares fit of their centres).
"""
import argparse
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
ANCHORS = ["Берлин", "Варшава", "Прага", "Бухарест", "София", "Вена", "Будапешт"]
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')


def words(html):
    return [(float(a), float(b), float(c), float(d), t) for a, b, c, d, t in WORD.findall(html)]


def printed(orvix, map_path, view, folder, name):
    pdf = folder / (name + ".pdf")
    args = [orvix, "render", str(map_path), "--print", "-o", str(pdf), "--force"]
    if view:
        args += ["--view", view]
    subprocess.run(args, check=True, stderr=subprocess.DEVNULL, env={"QT_QPA_PLATFORM": "offscreen", "LANG": "C.UTF-8",
                                                                   "XDG_RUNTIME_DIR": str(folder), "PATH": "/usr/bin:/bin"})
    html = folder / (name + ".html")
    subprocess.run(["pdftotext", "-bbox", str(pdf), str(html)], check=True)
    return words(html.read_text(encoding="utf-8"))


def map_area(ws):
    """The band between the title above and the notice line below: the words drawn on the map."""
    top = max(w[3] for w in ws if w[4] in ("Европа:", "демонстрационная", "карта"))
    bottom = min(w[1] for w in ws if w[4] in ("Напечатано", "Масштаб"))
    return top, bottom, [w for w in ws if w[1] > top and w[3] < bottom]


def centre_x(w):
    return (w[0] + w[2]) / 2


def centre_y(w):
    return (w[1] + w[3]) / 2


def fit(pairs, f):
    xs = [f(z) for z, _ in pairs]
    ys = [f(w) for _, w in pairs]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    s = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    return s, my - s * mx


def main():
    p = argparse.ArgumentParser()
    p.add_argument("map", nargs="?", default=str(ROOT / "build/resources/demo/demo.orvixmap"))
    p.add_argument("--orvix", default=str(ROOT / "build/bin/orvix"))
    p.add_argument("--view", default="3610394,2941700,5303728,1883366")
    a = p.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        folder = pathlib.Path(tmp)
        whole = printed(a.orvix, a.map, None, folder, "whole")
        zoomed = printed(a.orvix, a.map, a.view, folder, "zoomed")
    ztop, zbottom, zframe = map_area(zoomed)
    wtop, wbottom, wframe = map_area(whole)
    find = lambda ws, t: [w for w in ws if w[4] == t]
    pairs = [(find(zoomed, t)[0], find(whole, t)[0]) for t in ANCHORS if find(zoomed, t) and find(whole, t)]
    if len(pairs) < 2:
        sys.exit("zoom_labels: fewer than two places named on both pages")
    sx, ox = fit(pairs, centre_x)
    sy, oy = fit(pairs, centre_y)
    left, right = min(w[0] for w in zframe), max(w[2] for w in zframe)
    box = (left * sx + ox, ztop * sy + oy, right * sx + ox, zbottom * sy + oy)
    inside = [w for w in wframe if box[0] <= centre_x(w) <= box[2] and box[1] <= centre_y(w) <= box[3]]
    hz = statistics.median(w[3] - w[1] for w in zframe)
    hw = statistics.median(w[3] - w[1] for w in wframe)
    print(f"anchors {len(pairs)}, scale {sx:.2f} x {sy:.2f}; label words: zoomed page {len(zframe)}, "
          f"whole view inside that rectangle {len(inside)}, ratio {len(zframe) / max(1, len(inside)):.1f}")
    print(f"median label height: zoomed {hz:.2f} pt, whole {hw:.2f} pt, ratio {hz / hw:.2f}")


if __name__ == "__main__":
    main()
