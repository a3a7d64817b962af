"""The smiley buttons on their green and red grounds, and the END button."""

import os

from .canvas import Linear, Radial, Scene
from .geometry import arc, bez, ellipse, rrect


FONT_DIR = "/usr/share/fonts/truetype/dejavu"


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
