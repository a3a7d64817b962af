"""Points of shapes in design units, and the map from a character's own units to a scene's."""

import math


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
