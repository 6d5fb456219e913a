#!/usr/bin/env python3
"""Draws the program's 32 x 32 two-colour cursors as PNG files.

Run from anywhere: writes CURSOR_<KEY>.png beside this script and the Qt
resource list cursors.qrc. The PNGs are committed, so building needs no
Python; rerun this after changing a drawing. `--sheet FILE [KEY...]` also writes
an enlarged contact sheet of all (or the named) cursors for checking them by
eye.

Pixels are black, white or transparent. Shapes are drawn as filled regions
whose boundary pixels are black and whose inside is white; line art gets a
white halo so that it stays visible on dark maps.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32
T, B, W = 0, 1, 2  # transparent, black, white

# (number, key) in loading order; keep in step with the C++ table.
CURSORS = """
100 PAN 101 PANNING 102 ZOOM_IN 103 ZOOM_OUT 104 ADJUST 105 MOVING 106 HOT_LINK
107 MASTER_PAN 108 MASTER_PANNING 109 MASTER_SELECT 110 SELECT 111 SELECT_PLUS
112 SELECT_MINUS 113 SELECT_XOR 114 ROTATE 115 ROTATING 116 MOVE 117 COPY
118 SELECTING 119 FORMAT 120 SERVICE 121 SWITCH 122 SHORT_CIRCUIT 123 DATA
124 FORMAT_MULTI 125 MEASURE_DISTANCE 126 MEASURE_SQUARE 149 MEASURE_ANGLE
150 MEASURE_PICKET 128 HINT 127 INFO 129 DELETE 130 SELECT_NEXT
131 SELECT_NEXT_LAYER 132 NETWORK 133 TURN 134 GOAL 135 CUT 136 CUT_RECT
137 CUT_LINE 146 CUT_NODE 147 CUT_SEGMENT 198 DROPPER 140 VIDEO_ROW
141 VIDEO_ROW_PLAY 142 ARROW_UP 143 ARROW_DOWN 144 ARROW_LEFT 145 ARROW_RIGHT
148 SIGHT 170 POINT 171 MULTIPOINT 172 LINE 173 POLYLINE 174 CIRCLE
175 FILL_CIRCLE 176 ELLIPSE 177 FILL_ELLIPSE 178 POLYGON 179 FILL_POLYGON
180 RECTANGLE 181 FILL_RECTANGLE 182 RESIZE_VERTICAL 183 RESIZE_HORIZONTAL
184 RESIZE_DIAGONAL_RIGHT_UP 185 RESIZE_DIAGONAL_RIGHT_DOWN 186 ROTATE_SIMPLE
187 ROTATE_BOTTOM 188 ROTATE_TOP 189 ROTATE_LEFT 190 ROTATE_LEFT_TOP
191 ROTATE_LEFT_BOTTOM 192 ROTATE_RIGHT 193 ROTATE_RIGHT_TOP
194 ROTATE_RIGHT_BOTTOM 199 BRUSH 200 ERASER 201 MAGIC 202 FINGER_TIPS
203 SCISSORS 204 SMUDGE 205 STAMP 230 RESIZE 231 SHEAR 232 SHEAR_TOP_LEFT
233 SHEAR_TOP_RIGHT 234 SHEAR_BOTTOM_LEFT 235 SHEAR_BOTTOM_RIGHT
236 SHEAR_LEFT_UP 237 SHEAR_LEFT_DOWN 238 SHEAR_RIGHT_UP 239 SHEAR_RIGHT_DOWN
208 CLIP_AREA 209 CLIP_NODES 210 CLIP_NODES_MOVE 211 CLIP_NODES_MOVING
212 CLIP_CIRCLE 213 CLIP_CIRCLE_MINUS 214 CLIP_CIRCLE_PLUS 215 CLIP_CIRCLE_XOR
216 CLIP_ELLIPSE 217 CLIP_ELLIPSE_MINUS 218 CLIP_ELLIPSE_PLUS
219 CLIP_ELLIPSE_XOR 220 CLIP_RECT 221 CLIP_RECT_MINUS 222 CLIP_RECT_PLUS
223 CLIP_RECT_XOR 224 CLIP_POLYGON 225 CLIP_POLYGON_MINUS 226 CLIP_POLYGON_PLUS
227 CLIP_POLYGON_XOR 240 AIM 241 AIM_MINUS 242 AIM_PLUS 243 AIM_XOR
244 AIM_CHECK 245 AIM_ACCEPT 246 AIM_DELETE 250 CROSSING 291 NUMBER1
292 NUMBER2 293 NUMBER3 294 NUMBER4 295 NUMBER5 296 NUMBER6 297 NUMBER7
298 NUMBER8 299 NUMBER9 151 FLIP_TRIANGLES 152 ADD_POINT_XYZ 153 DERRICK
154 SHEET 155 TREE 156 TRIANGLE_PAINT 157 DRAG_PLUS 158 DRAG_INSERT_BEFORE
159 DRAG_INSERT_AFTER 195 PAINT 196 PEN 197 AIR_PEN 160 EYE 161 LOCK
162 UNLOCK 163 NONE 164 NONE_SMALL 165 ACCEPT 166 SELECT_CHECK 167 TEXT
""".split()
CURSORS = [(int(CURSORS[i]), CURSORS[i + 1]) for i in range(0, len(CURSORS), 2)]


class Canvas:
    def __init__(self):
        self.px = [[T] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < SIZE and 0 <= y < SIZE else T

    def region(self, inside, outline=True, keep=None):
        """Fills the pixels for which inside(x, y) holds: white inside, black
        on the boundary. keep(x, y) protects pixels from the black outline."""
        mask = [[inside(x, y) for x in range(SIZE)] for y in range(SIZE)]
        for y in range(SIZE):
            for x in range(SIZE):
                if not mask[y][x]:
                    continue
                edge = any(
                    not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and mask[y + dy][x + dx])
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if edge and outline and not (keep and keep(x, y)):
                    self.px[y][x] = B
                else:
                    self.px[y][x] = W

    def ink(self, inside):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x, y):
                    self.px[y][x] = B

    def line(self, x0, y0, x1, y1, c=B):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def rect(self, l, t, r, b, c=B):
        self.line(l, t, r, t, c); self.line(r, t, r, b, c)
        self.line(r, b, l, b, c); self.line(l, b, l, t, c)

    def halo(self):
        """Gives every transparent pixel next to black a white colour."""
        add = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] != T:
                    continue
                if any(self.get(x + dx, y + dy) == B
                       for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    add.append((x, y))
        for x, y in add:
            self.px[y][x] = W


def capsule(ax, ay, bx, by, r):
    def inside(x, y):
        px, py = x + 0.5, y + 0.5
        dx, dy = bx - ax, by - ay
        l2 = dx * dx + dy * dy
        t = 0 if l2 == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / l2))
        return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= r
    return inside


def polygon(points):
    def inside(x, y):
        px, py = x + 0.5, y + 0.5
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def union(*parts):
    return lambda x, y: any(p(x, y) for p in parts)


def arrow(c):
    """The plain pointer with its tip at pixel (0, 0)."""
    c.region(polygon([(0, 0), (0, 17), (4.2, 13), (7.2, 19.5), (10, 18.3), (7.2, 12.2), (12.5, 12.2)]))


def hand(c, open_hand):
    palm = capsule(16.5, 17.5, 16.5, 22, 6.5)
    if open_hand:
        fingers = [capsule(11.5, 6, 11.5, 16, 2), capsule(15.5, 3.5, 15.5, 16, 2),
                   capsule(19.5, 4.5, 19.5, 16, 2), capsule(23, 8, 23, 18, 1.9)]
        thumb = capsule(5, 12.5, 11, 20, 2)
    else:
        fingers = [capsule(11.5, 11, 11.5, 16, 2), capsule(15.5, 10, 15.5, 16, 2),
                   capsule(19.5, 10, 19.5, 16, 2), capsule(23, 11.5, 23, 17, 1.9)]
        thumb = capsule(8.5, 14.5, 12.5, 18.5, 2)
    for f in fingers:
        c.region(f)
    c.region(thumb)
    covered = union(*fingers, thumb)
    # The palm joins the fingers without a seam across their roots.
    c.region(palm, keep=lambda x, y: covered(x, y) and y < 16.5)


def magnifier(c, plus):
    glass = capsule(13.5, 11.5, 13.5, 11.5, 8.5)
    c.ink(capsule(20, 18, 27, 25, 2.2))
    c.region(glass)
    c.ink(lambda x, y: glass(x, y) and not capsule(13.5, 11.5, 13.5, 11.5, 6.6)(x, y))
    c.line(9, 11, 17, 11)
    if plus:
        c.line(13, 7, 13, 15)
    c.halo()


def measure_distance(c):
    arrow(c)
    c.region(polygon([(12, 28), (28, 12), (31, 15), (15, 31)]))
    for i in range(1, 6):  # ruler ticks
        x, y = 13 + i * 3, 27 - i * 3
        c.line(x, y, x + (2 if i % 2 else 1), y + (2 if i % 2 else 1))


def measure_square(c):
    arrow(c)
    c.region(lambda x, y: 14 <= x <= 30 and 16 <= y <= 30)
    c.ink(lambda x, y: 14 <= x <= 30 and 16 <= y <= 30 and (x + y) % 4 == 0)


def hint(c):
    arrow(c)
    c.region(union(capsule(19, 19, 26, 19, 5.5), polygon([(16, 22), (13, 29), (20, 23)])))
    c.line(22, 16, 23, 16)  # "i": dot and stem
    c.line(22, 18, 22, 22); c.line(23, 18, 23, 22); c.line(21, 22, 24, 22)


def brush(c, multi):
    arrow(c)
    c.region(capsule(16, 27, 26, 17, 1.6))  # handle
    c.region(polygon([(11, 31), (13, 25), (18, 29)]))  # bristles
    c.ink(polygon([(11.5, 30.5), (13, 26), (14.5, 27.5)]))
    if multi:
        c.ink(lambda x, y: (x in (27, 28) and 19 <= y <= 28) or (y in (23, 24) and 23 <= x <= 32))
        c.halo()


FONT = {  # 3 x 5 digits, rows top to bottom
    '0': "111101101101111", '1': "010110010010111", '2': "111001111100111",
    '3': "111001111001111", '4': "101101111001001", '5': "111100111001111",
    '6': "111100111101111", '7': "111001010010010", '8': "111101111101111",
    '9': "111101111001111",
}


def numbered(c, number):
    """Any other cursor: the pointer with its catalogue number beside it."""
    arrow(c)
    text = str(number)
    left, top = 31 - (4 * len(text) + 1), 22
    c.region(lambda x, y: left <= x <= 31 and top <= y <= top + 8)
    for i, ch in enumerate(text):
        bits = FONT[ch]
        for r in range(5):
            for k in range(3):
                if bits[r * 3 + k] == '1':
                    c.set(left + 2 + i * 4 + k, top + 2 + r, B)


def sign(c, kind, x, y):
    """A 9 x 9 white box at (x, y) with a plus, minus, cross or tick."""
    c.region(lambda px, py: x <= px <= x + 8 and y <= py <= y + 8)
    if kind in ('PLUS', 'MINUS'):
        c.line(x + 2, y + 4, x + 6, y + 4)
    if kind == 'PLUS':
        c.line(x + 4, y + 2, x + 4, y + 6)
    # DELETE and ACCEPT are the inverted forms of XOR and CHECK.
    ink = W if kind in ('DELETE', 'ACCEPT') else B
    if ink == W:
        c.ink(lambda px, py: x + 1 <= px <= x + 7 and y + 1 <= py <= y + 7)
    if kind in ('XOR', 'DELETE'):
        c.line(x + 2, y + 2, x + 6, y + 6, ink); c.line(x + 2, y + 6, x + 6, y + 2, ink)
    if kind in ('CHECK', 'ACCEPT'):
        c.line(x + 2, y + 4, x + 3, y + 6, ink); c.line(x + 3, y + 6, x + 6, y + 2, ink)


def shape(c, kind, l, t, r, b):
    """A small outline or filled figure in the box (l, t, r, b)."""
    cx, cy, rx, ry = (l + r) / 2 + 0.5, (t + b) / 2 + 0.5, (r - l) / 2 + 0.5, (b - t) / 2 + 0.5
    filled = kind.startswith('FILL_')
    kind = kind.replace('FILL_', '')
    if kind == 'CIRCLE':
        ry = rx = min(rx, ry)
    if kind in ('CIRCLE', 'ELLIPSE'):
        inside = lambda x, y: ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1
    elif kind == 'POLYGON':
        inside = polygon([(l, b + 1), (l + 2, t), (r + 1, t + 3), (r - 1, b + 1)])
    else:
        inside = lambda x, y: l <= x <= r and t <= y <= b
    c.region(inside)
    if filled:
        c.ink(inside)


def crosshair(c, size=11):
    """Cross lines through (15, 15) with a gap and a centre dot."""
    for d in range(3, size + 1):
        for x, y in ((15 + d, 15), (15 - d, 15), (15, 15 + d), (15, 15 - d)):
            c.set(x, y, B)
    c.set(15, 15, B)
    c.halo()


def block_arrow(c, direction):
    """A solid arrow whose tip is at the edge centre it points to."""
    pts = [(15.5, -0.5), (26, 11), (19, 11), (19, 24), (12, 24), (12, 11), (5, 11)]
    turn = {'UP': lambda x, y: (x, y), 'DOWN': lambda x, y: (x, 32 - y),
            'LEFT': lambda x, y: (y, x), 'RIGHT': lambda x, y: (32 - y, x)}[direction]
    c.region(polygon([turn(x, y) for x, y in pts]))


def double_arrow(c, kind):
    """A two-headed arrow through the centre (15, 15)."""
    def along(angle):
        ca, sa = math.cos(angle), math.sin(angle)
        rot = lambda pts: [(15.5 + x * ca - y * sa, 15.5 + x * sa + y * ca) for x, y in pts]
        return polygon(rot([(-12, 0), (-6, -6), (-6, -2.2), (6, -2.2), (6, -6), (12, 0),
                            (6, 6), (6, 2.2), (-6, 2.2), (-6, 6)]))
    angles = {'RESIZE_HORIZONTAL': [0], 'RESIZE_VERTICAL': [math.pi / 2],
              'RESIZE_DIAGONAL_RIGHT_UP': [-math.pi / 4], 'RESIZE_DIAGONAL_RIGHT_DOWN': [math.pi / 4],
              'MOVE': [0, math.pi / 2], 'RESIZE': [math.pi / 4, -math.pi / 4]}[kind]
    c.region(union(*[along(a) for a in angles]))


def text_beam(c):
    c.line(12, 6, 14, 6); c.line(16, 6, 18, 6); c.line(15, 7, 15, 23)
    c.line(12, 24, 14, 24); c.line(16, 24, 18, 24); c.line(15, 15, 15, 15)
    c.halo()


def no_sign(c, r):
    ring = lambda x, y: r - 3 <= math.hypot(x + 0.5 - 16, y + 0.5 - 16) <= r
    bar = capsule(16 - r * 0.7, 16 - r * 0.7, 16 + r * 0.7, 16 + r * 0.7, 1.6)
    c.ink(union(ring, bar))
    c.halo()


def digit(c, ch):
    arrow(c)
    bits = FONT[ch]
    c.region(lambda x, y: 17 <= x <= 29 and 15 <= y <= 31)
    for r in range(5):
        for k in range(3):
            if bits[r * 3 + k] == '1':
                c.ink(lambda x, y, r=r, k=k: 20 + 2 * k <= x <= 21 + 2 * k and 18 + 2 * r <= y <= 19 + 2 * r)


def family(c, key):
    """Cursors named by a figure and an optional sign: SELECT_PLUS,
    CLIP_ELLIPSE_XOR, AIM_CHECK, FILL_POLYGON, ..."""
    words = key.split('_')
    signs = ('PLUS', 'MINUS', 'XOR', 'CHECK', 'ACCEPT', 'DELETE')
    mark = words[-1] if words[-1] in signs else None
    base = '_'.join(words[:-1] if mark else words)
    if base in ('AIM', 'CROSSING', 'SIGHT'):
        crosshair(c, 14 if base == 'SIGHT' else 11)
        if base == 'CROSSING':
            c.rect(11, 11, 19, 19)
        if mark:
            sign(c, mark, 21, 21)
        return
    if base in ('POINT', 'MULTIPOINT', 'LINE', 'POLYLINE') or base.replace('FILL_', '') in (
            'CIRCLE', 'ELLIPSE', 'POLYGON', 'RECTANGLE'):
        crosshair(c, 8)
        box = (20, 20, 30, 30) if base != 'ELLIPSE' and base != 'FILL_ELLIPSE' else (18, 22, 31, 29)
        if base == 'POINT':
            c.region(lambda x, y: 23 <= x <= 27 and 23 <= y <= 27); c.ink(lambda x, y: 24 <= x <= 26 and 24 <= y <= 26)
        elif base == 'MULTIPOINT':
            for x, y in ((20, 28), (25, 21), (29, 27)):
                c.region(lambda px, py, x=x, y=y: abs(px - x) <= 1 and abs(py - y) <= 1)
        elif base == 'LINE':
            c.line(20, 30, 30, 20); c.halo()
        elif base == 'POLYLINE':
            c.line(19, 30, 23, 22); c.line(23, 22, 27, 28); c.line(27, 28, 31, 20); c.halo()
        else:
            shape(c, base, *box)
        return
    arrow(c)
    if base == 'SELECT':
        c.rect(14, 20, 24, 30)
    elif base.startswith('CLIP_'):
        figure = base[5:]
        if figure in ('CIRCLE', 'RECT', 'POLYGON'):
            shape(c, 'RECTANGLE' if figure == 'RECT' else figure, 13, 18, 25, 30)
        elif figure == 'ELLIPSE':
            shape(c, figure, 11, 21, 28, 29)
        elif figure in ('NODES', 'NODES_MOVE', 'NODES_MOVING'):
            for x, y in ((14, 28), (20, 19), (27, 26)):
                c.region(lambda px, py, x=x, y=y: abs(px - x) <= 1 and abs(py - y) <= 1)
            if figure != 'NODES':  # a moving node trails a line
                c.ink(capsule(22, 29, 30, 29, 1))
            if figure == 'NODES_MOVING':
                c.ink(polygon([(27, 25), (31, 29), (27, 33)]))
        else:  # AREA
            c.region(lambda x, y: 14 <= x <= 29 and 19 <= y <= 30)
            c.ink(lambda x, y: 14 <= x <= 29 and 19 <= y <= 30 and (x - y) % 3 == 0)
    elif base in ('COPY', 'DRAG'):
        if base == 'DRAG':  # a dragged frame
            for i in range(13, 27, 2):
                c.set(i, 17, B); c.set(i, 29, B)
            for j in range(17, 30, 2):
                c.set(13, j, B); c.set(27, j, B)
        mark = mark or 'PLUS'
    elif base == 'DELETE':
        mark = 'DELETE'
    if mark:
        sign(c, mark, 22, 22)


FAMILY_KEYS = {
    'SELECT', 'SELECT_PLUS', 'SELECT_MINUS', 'SELECT_XOR', 'SELECT_CHECK', 'COPY', 'DRAG_PLUS',
    'DELETE', 'CROSSING', 'SIGHT', 'POINT', 'MULTIPOINT', 'LINE', 'POLYLINE', 'CIRCLE',
    'FILL_CIRCLE', 'ELLIPSE', 'FILL_ELLIPSE', 'POLYGON', 'FILL_POLYGON', 'RECTANGLE',
    'FILL_RECTANGLE',
} | {f'AIM{s}' for s in ('', '_MINUS', '_PLUS', '_XOR', '_CHECK', '_ACCEPT', '_DELETE')} | {
    f'CLIP_{f}{s}' for f in ('CIRCLE', 'ELLIPSE', 'RECT', 'POLYGON')
    for s in ('', '_MINUS', '_PLUS', '_XOR')} | {'CLIP_AREA', 'CLIP_NODES', 'CLIP_NODES_MOVE',
                                                'CLIP_NODES_MOVING'}

# Pointer positions other than the top-left pixel; keep in step with the
# C++ table of own cursors.
HOT_SPOTS = {
    'PAN': (15, 15), 'PANNING': (15, 15), 'ZOOM_IN': (13, 11), 'ZOOM_OUT': (13, 11),
    'ARROW_UP': (15, 0), 'ARROW_DOWN': (15, 31), 'ARROW_LEFT': (0, 15), 'ARROW_RIGHT': (31, 15),
    'TEXT': (15, 15), 'NONE': (15, 15), 'NONE_SMALL': (15, 15),
}
for _k in ('RESIZE_VERTICAL', 'RESIZE_HORIZONTAL', 'RESIZE_DIAGONAL_RIGHT_UP',
           'RESIZE_DIAGONAL_RIGHT_DOWN', 'MOVE', 'RESIZE', 'CROSSING', 'SIGHT', 'POINT',
           'MULTIPOINT', 'LINE', 'POLYLINE', 'CIRCLE', 'FILL_CIRCLE', 'ELLIPSE', 'FILL_ELLIPSE',
           'POLYGON', 'FILL_POLYGON', 'RECTANGLE', 'FILL_RECTANGLE') + tuple(
               k for k in FAMILY_KEYS if k.startswith('AIM')):
    HOT_SPOTS[_k] = (15, 15)


DRAWINGS = {
    'PAN': lambda c: hand(c, True),
    'PANNING': lambda c: hand(c, False),
    'ZOOM_IN': lambda c: magnifier(c, True),
    'ZOOM_OUT': lambda c: magnifier(c, False),
    'MEASURE_DISTANCE': measure_distance,
    'MEASURE_SQUARE': measure_square,
    'HINT': hint,
    'FORMAT': lambda c: brush(c, False),
    'FORMAT_MULTI': lambda c: brush(c, True),
    'TEXT': text_beam,
    'NONE': lambda c: no_sign(c, 11),
    'NONE_SMALL': lambda c: no_sign(c, 7),
}
for _d in ('UP', 'DOWN', 'LEFT', 'RIGHT'):
    DRAWINGS['ARROW_' + _d] = lambda c, d=_d: block_arrow(c, d)
for _k in ('RESIZE_VERTICAL', 'RESIZE_HORIZONTAL', 'RESIZE_DIAGONAL_RIGHT_UP',
           'RESIZE_DIAGONAL_RIGHT_DOWN', 'MOVE', 'RESIZE'):
    DRAWINGS[_k] = lambda c, k=_k: double_arrow(c, k)
for _k in FAMILY_KEYS:
    DRAWINGS[_k] = lambda c, k=_k: family(c, k)
for _n in range(1, 10):
    DRAWINGS[f'NUMBER{_n}'] = lambda c, n=_n: digit(c, str(n))


def draw(number, key):
    c = Canvas()
    DRAWINGS.get(key, lambda cv: numbered(cv, number))(c)
    return c


def png(width, height, rows):
    """rows: lists of RGBA tuples."""
    raw = b''.join(b'\0' + bytes(v for p in row for v in p) for row in rows)

    def chunk(tag, data):
        return (struct.pack('>I', len(data)) + tag + data
                + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff))
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


RGBA = {T: (0, 0, 0, 0), B: (0, 0, 0, 255), W: (255, 255, 255, 255)}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    drawn = [(n, k, draw(n, k)) for n, k in CURSORS]
    for n, k, c in drawn:
        with open(os.path.join(here, f'CURSOR_{k}.png'), 'wb') as f:
            f.write(png(SIZE, SIZE, [[RGBA[p] for p in row] for row in c.px]))
    with open(os.path.join(here, 'cursors.qrc'), 'w') as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/cursors">\n')
        for _, k, _ in drawn:
            f.write(f'  <file>CURSOR_{k}.png</file>\n')
        f.write('</qresource>\n</RCC>\n')
    if len(sys.argv) >= 3 and sys.argv[1] == '--sheet':
        keys = sys.argv[3:]
        if keys:  # a closer look at some cursors
            drawn = [d for d in drawn if d[1] in keys]
        cols, zoom = (15, 2) if not keys else (len(keys), 6)
        cell = SIZE * zoom + 6
        rows_n = (len(drawn) + cols - 1) // cols
        sheet = [[(150, 170, 190, 255)] * (cols * cell) for _ in range(rows_n * cell)]
        for i, (_, _, c) in enumerate(drawn):
            ox, oy = (i % cols) * cell + 3, (i // cols) * cell + 3
            for y in range(SIZE * zoom):
                for x in range(SIZE * zoom):
                    p = c.px[y // zoom][x // zoom]
                    if p != T:
                        sheet[oy + y][ox + x] = RGBA[p]
        with open(sys.argv[2], 'wb') as f:
            f.write(png(cols * cell, rows_n * cell, sheet))


if __name__ == '__main__':
    main()
