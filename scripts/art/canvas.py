"""Scenes and their rendering. A scene is rasterised at SUPERSAMPLE times the
target size and downsampled with LANCZOS, so edges come out smooth at 1x and
at 2x alike."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFont


SUPERSAMPLE = 4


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
