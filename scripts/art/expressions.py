"""The features both characters share, by mood.

Moods: 1 calm, 2 smile, 3 laughter, 4 anger and hurt, 5 crooked smirk,
6 surprise, 7 teasing, 8 sadness. Each entry says, for the viewer's left and
right side, how the eye looks and where the brow sits (inner end, outer end,
arch: negative offsets lift), plus the mouth and the extras."""

import math

from .canvas import Linear, shade
from .geometry import arc, bez, ellipse, rrect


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
