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


def cut_above(poly, a, b):
    """Keeps the part of a convex polygon on or below the line through a and b.

    Returns the clipped polygon and the two points where the line crosses it
    (None when the line misses the polygon)."""

    def f(p):
        return p[1] - (a[1] + (b[1] - a[1]) * (p[0] - a[0]) / (b[0] - a[0]))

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
    6: dict(eyes=("wide", "wide"), brows=((-10, -8, 4), (-10, -8, 4)), mouth="o"),
    7: dict(eyes=("wink", "open"), brows=((2, 0, 1), (-5, -3, 3)), mouth="tongue", blush=1.3),
    8: dict(eyes=("sad", "sad"), brows=((-7, 3, -0.5), (-7, 3, -0.5)), mouth="sad", tear=True, look=(0, 3)),
}


def draw_brow(sc, xf, ex, side, by, spec, half, color, width):
    inner_dy, outer_dy, arch = spec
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


def draw_mouth(sc, xf, kind, k, line, width, inside, tongue, teeth=True):
    """Mouth centred at local (0, 0), sized by k (1 = TALVEN)."""

    def P(pts):
        return xf.pts([(x * k, y * k) for x, y in pts])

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
        if teeth:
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
