#!/usr/bin/python3
"""Draws every picture of TALVEN from code and writes them into the tree.

    python3 scripts/make_art.py

Writes persona/fon.gif, persona/Person/face*.gif, resources/pictures/*.png
(with @2x variants), the two SVG icons and resources/pictures.qrc. The output
is deterministic: running it again gives the same bytes.

Every picture is a small scene of polygons, strokes and gradients in its own
design units. Scenes are rasterised at four times the target size and
downsampled with LANCZOS, so edges come out smooth at 1x and at 2x alike.
"""

import math
import os
import sys

try:
    from PIL import Image, ImageChops, ImageDraw, ImageFont
except ImportError:
    # A Python without PIL (a pyenv shim, say) shadows Debian's: use Debian's.
    SYSTEM_PY = "/usr/bin/python3"
    if os.path.exists(SYSTEM_PY) and not os.environ.get("MAKE_ART_REEXEC"):
        os.environ["MAKE_ART_REEXEC"] = "1"
        os.execv(SYSTEM_PY, [SYSTEM_PY] + sys.argv)
    raise

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUPERSAMPLE = 4
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


# ---------------------------------------------------------------- geometry


def ellipse(cx, cy, rx, ry, rot=0.0, n=96):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def arc(cx, cy, rx, ry, a0, a1, n=32):
    """Points on an ellipse from angle a0 to a1 in degrees (y axis down: 90 is the bottom)."""
    return [
        (
            cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
            cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n)),
        )
        for i in range(n + 1)
    ]


def bez(*p, n=28):
    """Quadratic or cubic Bezier curve through control points p."""
    out = []
    for i in range(n + 1):
        t = i / n
        if len(p) == 3:
            a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
            out.append(
                (a * p[0][0] + b * p[1][0] + c * p[2][0], a * p[0][1] + b * p[1][1] + c * p[2][1])
            )
        else:
            a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t**3
            out.append(
                (
                    a * p[0][0] + b * p[1][0] + c * p[2][0] + d * p[3][0],
                    a * p[0][1] + b * p[1][1] + c * p[2][1] + d * p[3][1],
                )
            )
    return out


def rrect(x0, y0, x1, y1, r, n=10):
    pts = []
    pts += arc(x1 - r, y0 + r, r, r, 270, 360, n)
    pts += arc(x1 - r, y1 - r, r, r, 0, 90, n)
    pts += arc(x0 + r, y1 - r, r, r, 90, 180, n)
    pts += arc(x0 + r, y0 + r, r, r, 180, 270, n)
    return pts


def cut(poly, a, b, keep_below=True):
    """Keeps the part of a convex polygon below (or above) the line through a and b.

    Returns the clipped polygon and the two points where the line crosses it
    (None when the line misses the polygon)."""
    sign = 1 if keep_below else -1

    def f(p):
        return sign * (p[1] - (a[1] + (b[1] - a[1]) * (p[0] - a[0]) / (b[0] - a[0])))

    out, cuts = [], []
    for i, p in enumerate(poly):
        q = poly[(i + 1) % len(poly)]
        fp, fq = f(p), f(q)
        if fp >= 0:
            out.append(p)
        if (fp >= 0) != (fq >= 0):
            t = fp / (fp - fq)
            x = (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
            out.append(x)
            cuts.append(x)
    return out, (cuts if len(cuts) == 2 else None)


class Xf:
    """Maps a character's local units to scene units: origin at (cx, cy), scale s."""

    def __init__(self, cx, cy, s, minw=0.0):
        self.cx, self.cy, self.s, self.minw = cx, cy, s, minw

    def p(self, x, y):
        return (self.cx + self.s * x, self.cy + self.s * y)

    def pts(self, pts):
        return [self.p(x, y) for x, y in pts]

    def w(self, w):
        return max(w * self.s, self.minw)


# ------------------------------------------------------------------- paint


class Linear:
    def __init__(self, p0, p1, stops):
        self.p0, self.p1, self.stops = p0, p1, stops


class Radial:
    """Elliptical radial gradient: t = 1 on the ellipse (cx, cy, rx, ry)."""

    def __init__(self, cx, cy, rx, ry, stops):
        self.cx, self.cy, self.rx, self.ry, self.stops = cx, cy, rx, ry, stops


def rgba(c):
    return tuple(c) if len(c) == 4 else tuple(c) + (255,)


def shade(c, k):
    """Colour c scaled by k (k > 1 lightens towards white)."""
    if k <= 1:
        return tuple(int(round(v * k)) for v in c[:3]) + tuple(c[3:])
    return tuple(int(round(v + (255 - v) * (k - 1))) for v in c[:3]) + tuple(c[3:])


# ------------------------------------------------------------------- scene


class Scene:
    """A list of drawing operations in design units (w x h)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.ops = []

    def fill(self, polys, paint, clip=None):
        if polys and isinstance(polys[0][0], (int, float)):
            polys = [polys]
        self.ops.append(("fill", polys, paint, clip))

    def stroke(self, pts, color, width, closed=False, clip=None):
        self.ops.append(("stroke", pts, rgba(color), width, closed, clip))

    def shape(self, pts, fill=None, line=None, width=0.0, clip=None):
        if fill is not None:
            self.fill(pts, fill, clip)
        if line is not None and width > 0:
            self.stroke(pts, line, width, True, clip)

    def text(self, x, y, s, size, font, fill, edge=None, edge_w=0.0):
        self.ops.append(("text", x, y, s, size, font, rgba(fill), edge and rgba(edge), edge_w))


_RAMP = None
_DISC = None


def _ramp():
    """A long 0..255 ramp, flat beyond both ends, for linear gradients."""
    global _RAMP
    if _RAMP is None:
        pad = 8192
        row = [0] * pad + list(range(256)) + [255] * pad
        _RAMP = Image.new("L", (len(row), 4))
        _RAMP.putdata(row * 4)
    return _RAMP


def _disc():
    """Distance from the centre of a 512 x 512 square, 255 at the inscribed circle."""
    global _DISC
    if _DISC is None:
        data = []
        for y in range(512):
            dy = (y + 0.5 - 256) ** 2
            for x in range(512):
                d = math.sqrt((x + 0.5 - 256) ** 2 + dy) * 255 / 256
                data.append(min(255, int(round(d))))
        _DISC = Image.new("L", (512, 512))
        _DISC.putdata(data)
    return _DISC


def _lut(stops):
    stops = [(t, rgba(c)) for t, c in stops]
    tables = [[], [], [], []]
    for i in range(256):
        t = i / 255
        if t <= stops[0][0]:
            c = stops[0][1]
        elif t >= stops[-1][0]:
            c = stops[-1][1]
        else:
            for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
                if t0 <= t <= t1:
                    k = (t - t0) / (t1 - t0) if t1 > t0 else 0
                    c = tuple(c0[j] + (c1[j] - c0[j]) * k for j in range(4))
                    break
        for j in range(4):
            tables[j].append(int(round(c[j])))
    return tables


def _paint_image(paint, box, sc):
    """The paint over canvas box (x0, y0, x1, y1) as an RGBA image."""
    x0, y0, x1, y1 = box
    size = (x1 - x0, y1 - y0)
    if isinstance(paint, (tuple, list)):
        return Image.new("RGBA", size, rgba(paint))
    if isinstance(paint, Linear):
        ax, ay = paint.p0[0] * sc[0], paint.p0[1] * sc[1]
        bx, by = paint.p1[0] * sc[0], paint.p1[1] * sc[1]
        dx, dy = bx - ax, by - ay
        l2 = dx * dx + dy * dy
        pad = 8192
        coef = (
            255 * dx / l2,
            255 * dy / l2,
            pad + 255 * ((x0 - ax) * dx + (y0 - ay) * dy) / l2,
            0,
            0,
            2,
        )
        t = _ramp().transform(size, Image.AFFINE, coef, resample=Image.BILINEAR)
    else:
        cx, cy = paint.cx * sc[0], paint.cy * sc[1]
        rx, ry = paint.rx * sc[0], paint.ry * sc[1]
        coef = (256 / rx, 0, 256 + 256 * (x0 - cx) / rx, 0, 256 / ry, 256 + 256 * (y0 - cy) / ry)
        t = _disc().transform(size, Image.AFFINE, coef, resample=Image.BILINEAR, fillcolor=255)
    tables = _lut(paint.stops)
    return Image.merge("RGBA", [t.point(tab) for tab in tables])


def _stroke_mask(draw, pts, w, closed, off):
    pts = [(x - off[0], y - off[1]) for x, y in pts]
    if closed:
        pts = pts + [pts[0]]
    r = w / 2
    iw = max(1, int(round(w)))
    for p, q in zip(pts, pts[1:]):
        draw.line([p, q], fill=255, width=iw)
    for x, y in pts:
        draw.ellipse([x - r, y - r, x + r, y + r], fill=255)


def render(scene, out_w, out_h, ss=SUPERSAMPLE, background=None):
    W, H = out_w * ss, out_h * ss
    sc = (W / scene.w, H / scene.h)
    canvas = Image.new("RGBA", (W, H), rgba(background) if background else (0, 0, 0, 0))

    def tr(pts):
        return [(x * sc[0], y * sc[1]) for x, y in pts]

    def box_of(pts, pad):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0 = max(0, int(math.floor(min(xs) - pad)))
        y0 = max(0, int(math.floor(min(ys) - pad)))
        x1 = min(W, int(math.ceil(max(xs) + pad)))
        y1 = min(H, int(math.ceil(max(ys) + pad)))
        return (x0, y0, x1, y1) if x1 > x0 and y1 > y0 else None

    def clip_mask(mask, clip, box):
        for poly in clip or []:
            cm = Image.new("L", mask.size, 0)
            ImageDraw.Draw(cm).polygon([(x - box[0], y - box[1]) for x, y in tr(poly)], fill=255)
            mask = ImageChops.multiply(mask, cm)
        return mask

    def put(mask, paint, box):
        layer = _paint_image(paint, box, sc)
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
        canvas.alpha_composite(layer, dest=(box[0], box[1]))

    for op in scene.ops:
        kind = op[0]
        if kind == "fill":
            _, polys, paint, clip = op
            polys = [tr(p) for p in polys]
            box = box_of([q for p in polys for q in p], 2)
            if not box:
                continue
            mask = Image.new("L", (box[2] - box[0], box[3] - box[1]), 0)
            d = ImageDraw.Draw(mask)
            for p in polys:
                d.polygon([(x - box[0], y - box[1]) for x, y in p], fill=255)
            put(clip_mask(mask, clip, box), paint, box)
        elif kind == "stroke":
            _, pts, color, width, closed, clip = op
            pts = tr(pts)
            w = width * sc[0]
            box = box_of(pts, w / 2 + 2)
            if not box:
                continue
            mask = Image.new("L", (box[2] - box[0], box[3] - box[1]), 0)
            _stroke_mask(ImageDraw.Draw(mask), pts, w, closed, box)
            put(clip_mask(mask, clip, box), color, box)
        elif kind == "text":
            _, x, y, s, size, font, fill, edge, edge_w = op
            f = ImageFont.truetype(font, int(round(size * sc[1])))
            pos = (x * sc[0], y * sc[1])
            box = (0, 0, W, H)
            if edge:
                mask = Image.new("L", (W, H), 0)
                ImageDraw.Draw(mask).text(
                    pos, s, font=f, fill=255, anchor="mm", stroke_width=int(round(edge_w * sc[0]))
                )
                put(mask, edge, box)
            mask = Image.new("L", (W, H), 0)
            ImageDraw.Draw(mask).text(pos, s, font=f, fill=255, anchor="mm")
            put(mask, fill, box)
    return canvas.resize((out_w, out_h), Image.LANCZOS)


def to_svg(scene, px):
    """The scene as SVG text (polygons, strokes and gradients; no text ops)."""
    defs, body = [], []
    ids = {"n": 0}

    def new_id(prefix):
        ids["n"] += 1
        return "%s%d" % (prefix, ids["n"])

    def num(v):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s

    def color(c):
        c = rgba(c)
        return "#%02x%02x%02x" % c[:3], c[3] / 255

    def path(polys, closed=True):
        d = []
        for p in polys:
            d.append("M" + " L".join("%s %s" % (num(x), num(y)) for x, y in p) + (" Z" if closed else ""))
        return " ".join(d)

    def stops(st):
        out = []
        for t, c in st:
            col, a = color(c)
            op = "" if a >= 1 else ' stop-opacity="%s"' % num(a)
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (num(t), col, op))
        return "".join(out)

    def paint_attr(paint, what):
        if isinstance(paint, (tuple, list)):
            col, a = color(paint)
            return '%s="%s"%s' % (what, col, "" if a >= 1 else ' %s-opacity="%s"' % (what, num(a)))
        gid = new_id("g")
        if isinstance(paint, Linear):
            defs.append(
                '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                % (gid, num(paint.p0[0]), num(paint.p0[1]), num(paint.p1[0]), num(paint.p1[1]), stops(paint.stops))
            )
        else:
            defs.append(
                '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
                'gradientTransform="translate(%s %s) scale(%s %s)">%s</radialGradient>'
                % (gid, num(paint.cx), num(paint.cy), num(paint.rx), num(paint.ry), stops(paint.stops))
            )
        return '%s="url(#%s)"' % (what, gid)

    def wrap(el, clip):
        for poly in clip or []:
            cid = new_id("c")
            defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, path([poly])))
            el = '<g clip-path="url(#%s)">%s</g>' % (cid, el)
        return el

    for op in scene.ops:
        if op[0] == "fill":
            _, polys, paint, clip = op
            body.append(wrap('<path d="%s" %s/>' % (path(polys), paint_attr(paint, "fill")), clip))
        elif op[0] == "stroke":
            _, pts, col, width, closed, clip = op
            body.append(
                wrap(
                    '<path d="%s" fill="none" %s stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
                    % (path([pts], closed), paint_attr(col, "stroke"), num(width)),
                    clip,
                )
            )
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">\n'
        "<defs>%s</defs>\n%s\n</svg>\n" % (px, px, num(scene.w), num(scene.h), "\n".join(defs), "\n".join(body))
    )


# ------------------------------------------------------------ expressions
#
# Moods: 1 calm, 2 smile, 3 laughter, 4 anger and hurt, 5 crooked smirk,
# 6 surprise, 7 teasing, 8 sadness. Each entry says, for the viewer's left and
# right side, how the eye looks and where the brow sits (inner end, outer end,
# arch: negative offsets lift), plus the mouth and the extras.

MOODS = {
    1: dict(eyes=("open", "open"), brows=((0, 0, 2), (0, 0, 2)), mouth="calm"),
    2: dict(eyes=("glad", "glad"), brows=((-2, -1, 2.5), (-2, -1, 2.5)), mouth="smile", blush=1.4),
    3: dict(eyes=("happy", "happy"), brows=((-5, -3, 3), (-5, -3, 3)), mouth="laugh", blush=1.6),
    4: dict(eyes=("angry", "angry"), brows=((7, -3, 0), (7, -3, 0)), mouth="frown", anger=True, blush=1.3),
    5: dict(eyes=("lidded", "lidded"), brows=((-7, -5, 3), (2, 2, 0.5)), mouth="smirk", look=(3, 0)),
    6: dict(eyes=("wide", "wide"), brows=((-8, -6, 4), (-8, -6, 4)), mouth="o"),
    7: dict(eyes=("wink", "open"), brows=((2, 0, 1), (-5, -3, 3)), mouth="tongue", blush=1.3),
    8: dict(eyes=("sad", "sad"), brows=((-7, 3, -0.5), (-7, 3, -0.5)), mouth="sad", tear=True, look=(0, 3)),
}


def draw_brow(sc, xf, ex, side, by, brow, half, color, width):
    inner_dy, outer_dy, arch = brow
    xi, xo = ex - side * half, ex + side * half * 1.1
    pi, po = (xi, by + inner_dy), (xo, by + outer_dy)
    mid = ((xi + xo) / 2, (pi[1] + po[1]) / 2 - 2 * arch)
    sc.stroke(xf.pts(bez(pi, mid, po, n=16)), color, xf.w(width))


def draw_tear(sc, xf, x, y, r):
    drop = [(x, y - 2.6 * r)] + arc(x, y, r, r, -50, 230, 40)
    body = Linear(xf.p(x, y - 2 * r), xf.p(x, y + r), [(0, (200, 235, 255)), (1, (70, 150, 235))])
    sc.shape(xf.pts(drop), body, (40, 95, 180), xf.w(r * 0.32))
    sc.fill(xf.pts(ellipse(x - r * 0.35, y - r * 0.2, r * 0.28, r * 0.45, 20, 24)), (255, 255, 255, 220))


def draw_anger_mark(sc, xf, mx, my, r, width):
    for qx, qy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        cx, cy = mx + qx * r * 1.25, my + qy * r * 1.25
        a = math.degrees(math.atan2(-qy, -qx))
        sc.stroke(xf.pts(arc(cx, cy, r, r, a - 42, a + 42, 12)), (225, 30, 30), xf.w(width))


def draw_mouth(sc, xf, kind, mx, my, k, line, width, inside, tongue):
    """Mouth centred at local (mx, my), sized by k (1 = TALVEN)."""

    def P(pts):
        return xf.pts([(mx + x * k, my + y * k) for x, y in pts])

    w = width
    if kind == "calm":
        sc.stroke(P(bez((-9, -1), (0, 2.5), (9, -1), n=16)), line, xf.w(w))
    elif kind == "smile":
        sc.stroke(P(bez((-16, -6), (0, 13), (16, -6))), line, xf.w(w))
        for s in (-1, 1):
            sc.stroke(P(bez((s * 14.5, -8.5), (s * 17.5, -6.5), (s * 18, -3.5), n=8)), line, xf.w(w * 0.7))
    elif kind == "laugh":
        rim = bez((-19, -8), (0, -5), (19, -8), n=20) + arc(0, -7.5, 19, 20, 0, 180, 40)[1:-1]
        rim_s = P(rim)
        sc.fill(rim_s, inside)
        sc.fill(P(ellipse(0, 9, 12, 7.5)), tongue, clip=[rim_s])
        sc.fill(P(rrect(-15, -12, 15, -2.2, 2)), (255, 255, 255), clip=[rim_s])
        sc.shape(rim_s, None, line, xf.w(w * 0.85))
    elif kind == "frown":
        sc.stroke(P(bez((-14, 8), (0, -10), (14, 8))), line, xf.w(w))
        sc.stroke(P(bez((-14, 8), (-16.5, 9), (-17, 11.5), n=6)), line, xf.w(w * 0.7))
    elif kind == "sad":
        sc.stroke(P(bez((-10, 6), (0, -6), (10, 6))), line, xf.w(w))
    elif kind == "smirk":
        sc.stroke(P(bez((-12, 2), (4, 5), (14, -7))), line, xf.w(w))
        sc.stroke(P(bez((12.5, -10), (15.5, -8.5), (16, -4.5), n=8)), line, xf.w(w * 0.7))
    elif kind == "o":
        rim = P(ellipse(0, 3, 7.5, 9.5, 0, 48))
        sc.fill(rim, inside)
        sc.fill(P(ellipse(0, 11, 6, 4.5, 0, 32)), tongue, clip=[rim])
        sc.shape(rim, None, line, xf.w(w * 0.85))
    elif kind == "tongue":
        # A rounded lobe hanging below the lips, under the smile line.
        lobe = [(-7.5, 0)] + arc(0, 8, 7.5, 8.5, 180, 0, 30) + [(7.5, 0)]
        sc.shape(P(lobe), tongue, line, xf.w(w * 0.7))
        sc.stroke(P([(0, 3), (0, 9)]), shade(tongue, 0.75), xf.w(w * 0.55))
        sc.stroke(P(bez((-15, -5), (0, 9), (15, -5))), line, xf.w(w))


# ----------------------------------------------------------------- TALVEN
#
# TALVEN: a round apricot head with teal ear-bolts, a springy antenna whose
# bead glows in the colour of the mood, and big dark eyes. Local units: the
# head is 100 wide, centred at the origin.

T_HEAD = [(0, (255, 228, 176)), (0.5, (252, 168, 82)), (1, (222, 106, 40))]
T_LINE = (132, 58, 24)
T_BROW = (112, 48, 20)
T_MOUTH = (116, 34, 30)
T_INSIDE = (112, 24, 40)
T_TONGUE = (244, 116, 128)
T_PUPIL = [(0, (104, 82, 140)), (0.7, (38, 26, 58)), (1, (24, 16, 36))]
BEADS = {
    1: (64, 190, 200),
    2: (80, 205, 110),
    3: (255, 200, 40),
    4: (235, 58, 48),
    5: (168, 108, 232),
    6: (80, 200, 255),
    7: (255, 116, 188),
    8: (86, 116, 222),
}


def talven_eye(sc, xf, kind, ex, ey, side, look, simple):
    if kind in ("happy", "wink"):
        sc.stroke(xf.pts(arc(ex, ey + 5, 10.5, 10, 200, 340, 24)), T_LINE, xf.w(4.2))
        return
    rx, ry = (13, 16) if kind == "wide" else (12, 14)
    eye = ellipse(ex, ey, rx, ry, 0, 64)
    chord = None
    xi, xo = ex - side * (rx + 3), ex + side * (rx + 3)
    if kind == "angry":
        eye, chord = cut(eye, (xi, ey - 1), (xo, ey - 13))
    elif kind == "lidded":
        eye, chord = cut(eye, (xi, ey - 3.5), (xo, ey - 4.5))
    elif kind == "sad":
        eye, chord = cut(eye, (xi, ey - 16), (xo, ey - 6))
    elif kind == "glad":
        eye, chord = cut(eye, (xi, ey + 9), (xo, ey + 9), keep_below=False)
    eye_s = xf.pts(eye)
    if simple:
        # Tiny icons: a dark eye with one gleam reads better than white and pupil.
        sc.fill(xf.pts(ellipse(ex, ey, rx * 0.8, ry * 0.85, 0, 48)), Radial(*xf.p(ex - 3, ey - 4), 14 * xf.s, 16 * xf.s, T_PUPIL))
        sc.fill(xf.pts(ellipse(ex - 3, ey - 4.5, 3.6, 3.6, 0, 24)), (255, 255, 255))
        return
    sc.fill(eye_s, Linear(xf.p(ex, ey - ry), xf.p(ex, ey + ry), [(0, (255, 255, 255)), (1, (222, 228, 246))]))
    pr = (5.5, 6.5) if kind == "wide" else (7.5, 9)
    px, py = ex + look[0], ey + 1.5 + look[1]
    sc.fill(xf.pts(ellipse(px, py, pr[0], pr[1], 0, 48)), Radial(*xf.p(px - 2, py - 3), pr[0] * 1.4 * xf.s, pr[1] * 1.4 * xf.s, T_PUPIL), clip=[eye_s])
    sc.fill(xf.pts(ellipse(px - 2.6, py - 3.4, 2.8, 2.8, 0, 24)), (255, 255, 255), clip=[eye_s])
    sc.fill(xf.pts(ellipse(px + 2.6, py + 3.2, 1.3, 1.3, 0, 16)), (255, 255, 255, 230), clip=[eye_s])
    sc.shape(eye_s, None, T_LINE, xf.w(2.0))
    if chord:
        sc.stroke(xf.pts(chord), T_LINE, xf.w(3.2))


def talven(sc, xf, mood, simple=False, antenna=True, bead=None):
    m = MOODS[mood]
    bead = bead or BEADS[mood]
    look = m.get("look", (0, 0))
    # antenna behind the head
    if antenna:
        stalk = bez((0, -44), (-7, -52), (12, -55), (7, -61), n=24)
        sc.stroke(xf.pts(stalk), T_LINE, xf.w(3.2))
        bx, by = 7, -62
        sc.fill(xf.pts(ellipse(bx, by, 11, 11, 0, 48)), Radial(*xf.p(bx, by), 11 * xf.s, 11 * xf.s, [(0, bead + (120,)), (1, bead + (0,))]))
        sc.shape(
            xf.pts(ellipse(bx, by, 6.2, 6.2, 0, 48)),
            Radial(*xf.p(bx - 2, by - 2.5), 8 * xf.s, 8 * xf.s, [(0, shade(bead, 1.65)), (0.55, bead), (1, shade(bead, 0.62))]),
            shade(bead, 0.45),
            xf.w(1.6),
        )
    # ear bolts
    for s in (-1, 1):
        sc.shape(
            xf.pts(ellipse(s * 51, 4, 7.5, 9, 0, 48)),
            Radial(*xf.p(s * 51 - 2, 0), 10 * xf.s, 12 * xf.s, [(0, (176, 240, 236)), (1, (36, 140, 152))]),
            (22, 88, 100),
            xf.w(1.8),
        )
    head = xf.pts(ellipse(0, 0, 50, 46, 0, 128))
    sc.shape(head, Radial(*xf.p(-16, -20), 74 * xf.s, 70 * xf.s, T_HEAD), T_LINE, xf.w(2.4))
    sc.fill(xf.pts(ellipse(-20, -29, 15, 7, -28, 40)), (255, 255, 255, 95))
    blush = m.get("blush", 1.0)
    red = (255, 70, 70) if m.get("anger") else (255, 96, 110)
    for s in (-1, 1):
        sc.fill(
            xf.pts(ellipse(s * 33, 15, 9, 5.5, 0, 40)),
            Radial(*xf.p(s * 33, 15), 9 * xf.s, 5.5 * xf.s, [(0, red + (int(70 * blush),)), (1, red + (0,))]),
        )
    for i, s in enumerate((-1, 1)):
        talven_eye(sc, xf, m["eyes"][i], s * 18, -4, s, look, simple)
    for i, s in enumerate((-1, 1)):
        brow = m["brows"][i]
        by = -4 - (16 if m["eyes"][i] == "wide" else 14) - 7
        draw_brow(sc, xf, s * 18, s, by, brow, 8.5, T_BROW, 4.2)
    draw_mouth(sc, xf, m["mouth"], 0, 24, 1.0, T_MOUTH, 3.4, T_INSIDE, T_TONGUE)
    if m.get("tear"):
        draw_tear(sc, xf, 26, 14, 4.6)
    if m.get("anger"):
        draw_anger_mark(sc, xf, 34, -35, 4.6, 3.0)


# ----------------------------------------------------------------- person
#
# The person: a plain young human face, peach skin, brown side-swept hair,
# blue jumper, shown on a mint ground so it never passes for TALVEN.

P_SKIN = [(0, (255, 232, 206)), (0.55, (246, 204, 168)), (1, (226, 168, 130))]
P_LINE = (158, 98, 68)
P_HAIR = [(0, (150, 98, 58)), (1, (84, 50, 26))]
P_HAIR_LINE = (62, 36, 18)
P_BROW = (96, 58, 30)
P_MOUTH = (150, 58, 54)
P_INSIDE = (118, 30, 40)
P_TONGUE = (236, 112, 122)
P_IRIS = [(0, (130, 180, 220)), (1, (52, 96, 150))]
P_EYE_LINE = (64, 40, 28)


def person_eye(sc, xf, kind, ex, ey, side, look):
    if kind in ("happy", "wink"):
        sc.stroke(xf.pts(bez((ex - 8, ey + 1.5), (ex, ey - 8), (ex + 8, ey + 1.5), n=20)), P_EYE_LINE, xf.w(2.8))
        return
    top, bot, ir = -10.0, 7.0, 5.0
    if kind == "wide":
        top, bot, ir = -14.0, 11.0, 4.8
    elif kind == "glad":
        bot = 2.5
    eye = bez((ex - 9, ey), (ex, ey + top), (ex + 9, ey), n=24) + bez((ex + 9, ey), (ex, ey + bot), (ex - 9, ey), n=24)[1:-1]
    chord = None
    xi, xo = ex - side * 11, ex + side * 11
    if kind == "angry":
        eye, chord = cut(eye, (xi, ey - 0.5), (xo, ey - 5.5))
    elif kind == "lidded":
        eye, chord = cut(eye, (xi, ey - 1.6), (xo, ey - 1.6))
    elif kind == "sad":
        eye, chord = cut(eye, (xi, ey - 6), (xo, ey - 0.8))
    eye_s = xf.pts(eye)
    sc.fill(eye_s, (255, 255, 255))
    px, py = ex + look[0] * 0.6, ey - 0.6 + look[1] * 0.5
    sc.fill(xf.pts(ellipse(px, py, ir, ir, 0, 40)), Radial(*xf.p(px, py), ir * xf.s, ir * xf.s, P_IRIS), clip=[eye_s])
    sc.fill(xf.pts(ellipse(px, py, 2.1, 2.1, 0, 24)), (20, 22, 34), clip=[eye_s])
    sc.fill(xf.pts(ellipse(px - 1.5, py - 1.6, 1.3, 1.3, 0, 16)), (255, 255, 255), clip=[eye_s])
    sc.shape(eye_s, None, P_EYE_LINE, xf.w(1.3))
    if chord:
        sc.stroke(xf.pts(chord), P_EYE_LINE, xf.w(2.6))
    elif kind != "wide":
        sc.stroke(xf.pts(bez((ex - 9, ey), (ex, ey + top), (ex + 9, ey), n=24)), P_EYE_LINE, xf.w(2.4))


def person(sc, xf, mood):
    m = MOODS[mood]
    look = m.get("look", (0, 0))
    skin = Radial(*xf.p(-10, -16), 52 * xf.s, 60 * xf.s, P_SKIN)
    # neck and shoulders
    sc.shape(xf.pts([(-12.5, 24), (12.5, 24), (13.5, 60), (-13.5, 60)]), shade((232, 176, 140), 0.95), P_LINE, xf.w(1.6))
    shirt = xf.pts(ellipse(0, 80, 58, 29, 0, 96))
    sc.shape(shirt, Linear(xf.p(0, 51), xf.p(0, 90), [(0, (104, 154, 224)), (1, (46, 90, 168))]), (34, 66, 128), xf.w(1.8))
    sc.fill(xf.pts([(-12.5, 49.0), (12.5, 49.0), (0, 63.5)]), shade((232, 176, 140), 0.95))
    sc.stroke(xf.pts([(-13, 51.2), (0, 64), (13, 51.2)]), (34, 66, 128), xf.w(2.0))
    sc.fill(xf.pts(ellipse(0, 38, 12, 6, 0, 32)), (160, 100, 70, 70))
    # hair behind the head gives it volume above the ears
    sc.fill(xf.pts(ellipse(0, -7, 39, 41, 0, 96)), Linear(xf.p(0, -48), xf.p(0, 0), P_HAIR), clip=[xf.pts([(-60, -70), (60, -70), (60, 2), (-60, 2)])])
    for s in (-1, 1):
        sc.shape(xf.pts(ellipse(s * 33, 4, 6.5, 9.5, 0, 40)), skin, P_LINE, xf.w(1.6))
        sc.stroke(xf.pts(arc(s * 33.5, 4, 3, 5.5, 270 - s * 80, 270 + s * 80, 12)), shade(P_LINE, 1.2), xf.w(1.3))
    head = xf.pts(ellipse(0, 0, 34, 41, 0, 128))
    sc.shape(head, skin, P_LINE, xf.w(1.8))
    # side-swept fringe
    top = arc(0, -4, 38, 46, 183, 357, 48)
    fringe = (
        top
        + bez(top[-1], (37, -14), (31, -15), n=8)[1:]
        + bez((31, -15), (12, -17), (-10, -30), n=20)[1:]
        + bez((-10, -30), (-12, -27), (-15, -29), n=6)[1:]
        + bez((-15, -29), (-30, -24), top[0], n=14)[1:-1]
    )
    sc.shape(xf.pts(fringe), Linear(xf.p(0, -50), xf.p(0, -10), P_HAIR), P_HAIR_LINE, xf.w(1.6))
    for a, b, c in (((-12, -44), (8, -36), (28, -19)), ((-2, -47), (16, -40), (33, -24)), ((-16, -40), (-24, -34), (-30, -22))):
        sc.stroke(xf.pts(bez(a, b, c, n=14)), (172, 120, 76), xf.w(1.3))
    blush = m.get("blush", 1.0)
    red = (255, 70, 70) if m.get("anger") else (255, 110, 110)
    for s in (-1, 1):
        sc.fill(
            xf.pts(ellipse(s * 20, 14, 7.5, 4.5, 0, 32)),
            Radial(*xf.p(s * 20, 14), 7.5 * xf.s, 4.5 * xf.s, [(0, red + (int(60 * blush),)), (1, red + (0,))]),
        )
    for i, s in enumerate((-1, 1)):
        person_eye(sc, xf, m["eyes"][i], s * 13, 0, s, look)
    for i, s in enumerate((-1, 1)):
        by = -10 - (3 if m["eyes"][i] == "wide" else 0)
        brow = tuple(v * 0.7 for v in m["brows"][i])
        draw_brow(sc, xf, s * 13, s, by, brow, 7, P_BROW, 3.2)
    sc.stroke(xf.pts(bez((1, 5), (4.5, 12), (-1.5, 13.5), n=12)), (196, 128, 98), xf.w(1.8))
    draw_mouth(sc, xf, m["mouth"], 0, 24.5, 0.72, P_MOUTH, 2.6, P_INSIDE, P_TONGUE)
    if m.get("tear"):
        draw_tear(sc, xf, 19, 11, 3.4)


# ------------------------------------------------------------- the scenes


def face_scene(who, mood):
    sc = Scene(153, 129)
    full = [(0, 0), (153, 0), (153, 129), (0, 129)]
    if who == "c":
        sc.fill(full, Linear((0, 0), (0, 129), [(0, (226, 238, 255)), (1, (166, 192, 246))]))
        sc.fill(ellipse(76.5, 66, 74, 64), Radial(76.5, 66, 74, 64, [(0, (255, 255, 255, 150)), (1, (255, 255, 255, 0))]))
        sc.fill(ellipse(76.5, 123, 44, 6), Radial(76.5, 123, 44, 6, [(0, (40, 60, 140, 80)), (1, (40, 60, 140, 0))]))
        talven(sc, Xf(76.5, 72, 1.0), mood)
    else:
        sc.fill(full, Linear((0, 0), (0, 129), [(0, (234, 248, 228)), (1, (176, 222, 186))]))
        sc.fill(ellipse(76.5, 56, 74, 62), Radial(76.5, 56, 74, 62, [(0, (255, 255, 240, 150)), (1, (255, 255, 240, 0))]))
        person(sc, Xf(76.5, 59, 1.07), mood)
    return sc


GROUNDS = {
    "green": ((104, 206, 92), (30, 138, 34), (16, 92, 20)),
    "red": ((240, 104, 92), (188, 30, 26), (120, 14, 12)),
}
S_FACE = [(0, (255, 248, 170)), (0.6, (255, 216, 60)), (1, (236, 168, 20))]
S_LINE = (120, 72, 0)
S_INK = (66, 36, 8)


def ground(sc, name):
    hi, lo, edge = GROUNDS[name]
    sc.shape(rrect(0.6, 0.6, 23.4, 23.4, 3.6), Linear((0, 0), (0, 24), [(0, hi), (1, lo)]), edge, 0.9)


def smiley(sc, mood):
    """A 24-unit smiley: yellow disc, bold features that survive 24 x 24 pixels."""
    cx, cy, r = 12, 12.4, 9.8
    sc.shape(ellipse(cx, cy, r, r), Radial(9.5, 9, 13.5, 13.5, S_FACE), S_LINE, 0.9)
    ink, w = S_INK, 1.45

    def eye(x, y, rx=1.3, ry=1.85):
        sc.fill(ellipse(x, y, rx, ry, 0, 32), ink)

    def closed(x, y):
        sc.stroke(arc(x, y + 1.3, 2.1, 2.1, 200, 340, 12), ink, 1.35)

    lx, rx_, ey = 8.8, 15.2, 10.2
    if mood == 1:
        eye(lx, ey), eye(rx_, ey)
        sc.stroke([(8.9, 16.0), (15.1, 16.0)], ink, w)
    elif mood == 2:
        eye(lx, ey), eye(rx_, ey)
        sc.stroke(bez((7.4, 13.9), (12, 19.9), (16.6, 13.9), n=20), ink, w)
    elif mood == 3:
        closed(lx, ey - 0.2), closed(rx_, ey - 0.2)
        rim = bez((6.6, 13.2), (12, 13.8), (17.4, 13.2), n=12) + arc(12, 13.3, 5.4, 5.4, 0, 180, 24)[1:-1]
        sc.fill(rim, (120, 20, 30))
        sc.fill(ellipse(12, 17.6, 3.4, 2.0, 0, 24), (250, 110, 120), clip=[rim])
        sc.shape(rim, None, ink, 1.0)
    elif mood == 4:
        eye(lx, ey + 0.6, 1.25, 1.5), eye(rx_, ey + 0.6, 1.25, 1.5)
        sc.stroke([(6.2, 6.4), (10.6, 8.6)], ink, 1.55)
        sc.stroke([(17.8, 6.4), (13.4, 8.6)], ink, 1.55)
        sc.stroke(bez((8.0, 17.6), (12, 13.0), (16.0, 17.6), n=20), ink, w)
    elif mood == 5:
        eye(lx, ey + 0.3), eye(rx_, ey + 0.3)
        sc.stroke(bez((6.8, 7.2), (8.8, 4.9), (10.8, 6.4), n=10), ink, 1.3)
        sc.stroke([(13.4, 7.5), (17.2, 7.5)], ink, 1.3)
        sc.stroke(bez((8.3, 16.4), (13, 17.2), (16.6, 13.2), n=16), ink, w)
        sc.stroke([(16.2, 12.5), (17.1, 14.3)], ink, 1.1)
    elif mood == 6:
        eye(lx, ey + 0.3, 1.5, 2.1), eye(rx_, ey + 0.3, 1.5, 2.1)
        sc.stroke(arc(lx, 7.6, 2.5, 2.2, 205, 335, 10), ink, 1.2)
        sc.stroke(arc(rx_, 7.6, 2.5, 2.2, 205, 335, 10), ink, 1.2)
        sc.shape(ellipse(12, 16.5, 2.2, 2.8, 0, 32), (120, 20, 30), ink, 1.0)
    elif mood == 7:
        sc.stroke([(7.0, 9.4), (10.0, 10.4), (7.0, 11.6)], ink, 1.35)
        eye(rx_, ey)
        lobe = [(9.9, 15.2)] + arc(12, 17.4, 2.1, 2.6, 180, 0, 16) + [(14.1, 15.2)]
        sc.shape(lobe, (250, 110, 130), (150, 30, 40), 0.7)
        sc.stroke([(12, 16.0), (12, 17.8)], (190, 60, 80), 0.6)
        sc.stroke(bez((7.6, 14.0), (12, 17.6), (16.4, 14.0), n=20), ink, w)
    elif mood == 8:
        eye(lx, ey + 0.6, 1.25, 1.6), eye(rx_, ey + 0.6, 1.25, 1.6)
        sc.stroke([(6.4, 8.2), (10.4, 6.6)], ink, 1.35)
        sc.stroke([(17.6, 8.2), (13.6, 6.6)], ink, 1.35)
        sc.stroke(bez((8.8, 17.6), (12, 14.4), (15.2, 17.6), n=16), ink, w)
        drop = [(17.1, 11.6)] + arc(17.1, 15.0, 1.7, 1.7, -40, 220, 24)
        sc.shape(drop, Linear((17, 12), (17, 16.7), [(0, (200, 236, 255)), (1, (60, 140, 235))]), (20, 70, 170), 0.6)


def smiley_scene(mood, ground_name):
    sc = Scene(24, 24)
    ground(sc, ground_name)
    smiley(sc, mood)
    return sc


def _stroke_letters(sc, x, y, h, color, w):
    """END drawn as strokes, for a system without the DejaVu font."""
    lw = h * 0.55
    gap = h * 0.22
    x0 = x - (3 * lw + 2 * gap) / 2
    t, b = y - h / 2, y + h / 2
    e = [[(x0 + lw, t), (x0, t), (x0, b), (x0 + lw, b)], [(x0, y), (x0 + lw * 0.8, y)]]
    n0 = x0 + lw + gap
    n = [[(n0, b), (n0, t), (n0 + lw, b), (n0 + lw, t)]]
    d0 = n0 + lw + gap
    d = [[(d0, t), (d0, b)], [(d0, t)] + arc(d0 + lw * 0.35, y, lw * 0.65, h / 2, -90, 90, 16) + [(d0, b)]]
    for pts in e + n + d:
        sc.stroke(pts, color, w)


def end_scene():
    sc = Scene(24, 24)
    ground(sc, "green")
    font = os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf")
    if os.path.exists(font):
        sc.text(12, 12.3, "END", 10.4, font, (232, 16, 16), (255, 250, 214), 1.0)
    else:
        _stroke_letters(sc, 12, 12, 8.5, (255, 250, 214), 3.2)
        _stroke_letters(sc, 12, 12, 8.5, (232, 16, 16), 1.7)
    return sc


LIGHTS = {
    "red": ((255, 170, 160), (222, 30, 24), (110, 0, 0)),
    "green": ((190, 255, 180), (34, 196, 48), (0, 86, 10)),
    "yellow": ((255, 255, 200), (250, 210, 24), (150, 100, 0)),
}


def light_scene(name):
    hi, mid, lo = LIGHTS[name]
    sc = Scene(24, 24)
    sc.shape(ellipse(12, 12, 11, 11), Linear((4, 3), (20, 21), [(0, (214, 216, 226)), (1, (70, 72, 88))]), (40, 40, 52), 0.8)
    sc.fill(ellipse(12, 12, 8.8, 8.8), Linear((4, 3), (20, 21), [(0, (60, 62, 76)), (1, (200, 202, 214))]))
    sc.shape(ellipse(12, 12, 7.8, 7.8), Radial(10, 9.5, 11, 11, [(0, hi), (0.55, mid), (1, lo)]), shade(lo, 0.7), 0.6)
    sc.fill(ellipse(9.7, 8.9, 3.6, 2.3, -32, 32), (255, 255, 255, 190))
    return sc


def arrow_scene(up):
    sc = Scene(35, 10)
    tri = [(7, 8.8), (17.5, 1.2), (28, 8.8)] if up else [(7, 1.2), (17.5, 8.8), (28, 1.2)]
    sc.shape(tri, Linear((0, 1), (0, 9), [(0, (96, 96, 220)), (1, (10, 10, 120))] if up else [(0, (10, 10, 120)), (1, (96, 96, 220))]), (0, 0, 70), 1.0)
    return sc


def lips_scene():
    sc = Scene(24, 24)
    ground(sc, "green")
    cy, l, r = 12.4, 3.4, 20.6
    upper = (
        bez((l, cy), (6.2, 8.0), (10.0, 7.6), n=12)
        + bez((10.0, 7.6), (11.3, 7.5), (12, 8.9), n=6)[1:]
        + bez((12, 8.9), (12.7, 7.5), (14.0, 7.6), n=6)[1:]
        + bez((14.0, 7.6), (17.8, 8.0), (r, cy), n=12)[1:]
        + bez((r, cy), (12, 13.8), (l, cy), n=16)[1:-1]
    )
    lower = bez((l, cy), (12, 13.8), (r, cy), n=16) + bez((r, cy), (17.6, 19.6), (6.4, 19.6), (l, cy), n=24)[1:-1]
    lip = Linear((0, 7.5), (0, 19), [(0, (255, 130, 160)), (1, (196, 28, 72))])
    sc.shape(upper, lip, (100, 10, 36), 0.8)
    sc.shape(lower, lip, (100, 10, 36), 0.8)
    sc.fill(ellipse(9.6, 16.2, 2.8, 1.0, -4, 20), (255, 255, 255, 130))
    sc.stroke([(5.2, 5.2), (18.8, 18.8)], (255, 255, 255), 3.6)
    sc.stroke([(5.2, 5.2), (18.8, 18.8)], (230, 0, 0), 2.2)
    return sc


def about_scene():
    sc = Scene(120, 120)
    panel = rrect(2, 2, 118, 118, 16, 12)
    sc.shape(panel, Linear((0, 0), (0, 120), [(0, (226, 238, 255)), (1, (170, 194, 246))]), (110, 124, 196), 1.6)
    sc.fill(ellipse(48, 112, 30, 4), Radial(48, 112, 30, 4, [(0, (40, 60, 140, 80)), (1, (40, 60, 140, 0))]))
    talven(sc, Xf(48, 80, 0.6), 2)
    bubble = ellipse(86, 29, 27, 17.5, 0, 64)
    tail = [(66, 38), (76, 43), (61, 52)]
    sc.fill(tail, (255, 255, 255))
    sc.stroke([(68.5, 41.5), (61, 52), (77.5, 43.5)], (70, 80, 150), 1.6)
    sc.shape(bubble, (255, 255, 255), (70, 80, 150), 1.6)
    sc.fill(ellipse(69, 39.5, 6, 4, 30, 24), (255, 255, 255))
    for i, col in enumerate(((64, 178, 188), (252, 160, 70), (168, 108, 232))):
        sc.fill(ellipse(75 + i * 11, 29, 3.6, 3.6, 0, 32), col)
    return sc


def icon_scene(px, school):
    sc = Scene(100, 100)
    minw = 0.9 * 100 / px  # keep lines at least about a pixel wide
    simple = px <= 32
    if not school:
        talven(sc, Xf(50, 57, 0.8, minw), 2, simple=simple, bead=BEADS[1])
        return sc
    xf = Xf(50, 64, 0.76, minw)
    talven(sc, xf, 2, simple=simple, antenna=False)
    # mortarboard: skull cap, board, and TALVEN's bead as its button
    cap = xf.pts(bez((-37, -31), (-31, -52), (31, -52), (37, -31), n=24) + bez((37, -31), (0, -41), (-37, -31), n=24)[1:-1])
    sc.shape(cap, Linear(xf.p(0, -52), xf.p(0, -31), [(0, (70, 74, 110)), (1, (30, 32, 56))]), (14, 14, 30), xf.w(1.8))
    board = xf.pts([(-57, -50), (0, -68), (57, -50), (0, -33)])
    sc.shape(board, Linear(xf.p(0, -68), xf.p(0, -33), [(0, (96, 100, 150)), (1, (36, 38, 66))]), (14, 14, 30), xf.w(1.8))
    bead = BEADS[1]
    cord = bez((0, -51), (24, -48), (40, -48), (45, -38), n=20) + bez((45, -38), (47, -32), (46, -22), n=10)[1:]
    sc.stroke(xf.pts(cord), (240, 190, 40), xf.w(2.6))
    tassel = xf.pts([(42, -24), (50, -24), (52, -8), (40, -8)])
    sc.shape(tassel, Linear(xf.p(0, -24), xf.p(0, -8), [(0, (255, 220, 90)), (1, (210, 150, 20))]), (150, 100, 10), xf.w(1.4))
    sc.shape(
        xf.pts(ellipse(0, -51, 6, 4.5, 0, 32)),
        Radial(*xf.p(-1.5, -53), 7 * xf.s, 6 * xf.s, [(0, shade(bead, 1.65)), (0.55, bead), (1, shade(bead, 0.62))]),
        shade(bead, 0.45),
        xf.w(1.4),
    )
    return sc


def background_scene():
    sc = Scene(492, 347)
    sc.fill([(0, 0), (492, 0), (492, 347), (0, 347)], Linear((0, 0), (0, 347), [(0, (200, 200, 255)), (1, (184, 184, 252))]))
    # faint diagonal weave: light enough that grey boxes and black text stay clear
    stripes = []
    for i in range(-40, 70):
        x = i * 14
        stripes.append([(x, 0), (x + 4, 0), (x + 4 + 347, 347), (x + 347, 347)])
    sc.fill(stripes, (255, 255, 255, 16))
    sc.fill(ellipse(120, 60, 260, 170), Radial(120, 60, 260, 170, [(0, (255, 255, 255, 60)), (1, (255, 255, 255, 0))]))
    return sc


# ------------------------------------------------------------------ output


def save_png(img, rel):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    return rel


def save_gif(img, rel, colors=256):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").quantize(colors=colors, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG).save(path, optimize=True)
    return rel


def main():
    written = []
    pictures = []  # (alias, path relative to resources/)

    def picture(scene, name, w, h, hidpi=True):
        written.append(save_png(render(scene, w, h), "resources/pictures/%s.png" % name))
        pictures.append(name + ".png")
        if hidpi:
            written.append(save_png(render(scene, 2 * w, 2 * h), "resources/pictures/%s@2x.png" % name))
            pictures.append(name + "@2x.png")

    # The faces are stretched into 153 x 129 boxes; drawn at twice that, they
    # stay sharp on a screen scaled by 2 and are shrunk smoothly on others.
    for mood in range(1, 9):
        for who in ("c", "h"):
            written.append(save_gif(render(face_scene(who, mood), 306, 258), "persona/Person/face%d%s.gif" % (mood, who)))
    written.append(save_gif(render(background_scene(), 492, 347), "persona/fon.gif", colors=64))

    for g in ("green", "red"):
        for mood in range(1, 9):
            picture(smiley_scene(mood, g), "smiley_%s_%d" % (g, mood), 24, 24)
    picture(end_scene(), "end_green", 24, 24)
    for name in ("red", "green", "yellow"):
        picture(light_scene(name), "light_" + name, 24, 24)
    picture(arrow_scene(True), "arrow_up", 35, 10)
    picture(arrow_scene(False), "arrow_down", 35, 10)
    picture(lips_scene(), "lips_crossed", 24, 24)
    picture(about_scene(), "about", 120, 120)
    for base, school in (("icon_talven3", False), ("icon_school", True)):
        picture(icon_scene(256, school), base, 256, 256, hidpi=False)
        for px in (16, 32, 48, 64, 128):
            picture(icon_scene(px, school), "%s_%d" % (base, px), px, px, hidpi=False)
        svg = os.path.join(ROOT, "resources/pictures/%s.svg" % base)
        with open(svg, "w", encoding="utf-8", newline="\n") as f:
            f.write(to_svg(icon_scene(256, school), 256))
        written.append(os.path.relpath(svg, ROOT))

    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', '  <qresource prefix="/pictures">']
    for name in pictures:
        lines.append('    <file alias="%s">pictures/%s</file>' % (name, name))
    lines += ["  </qresource>", "</RCC>", ""]
    with open(os.path.join(ROOT, "resources/pictures.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
    written.append("resources/pictures.qrc")
    print("%d files written" % len(written))


if __name__ == "__main__":
    main()
