"""TALVEN: a round apricot head with teal ear-bolts, a springy antenna whose
bead glows in the colour of the mood, and big dark eyes. Local units: the
head is 100 wide, centred at the origin."""

from .canvas import Linear, Radial, shade
from .expressions import MOODS, draw_anger_mark, draw_brow, draw_mouth, draw_tear
from .geometry import arc, bez, cut, ellipse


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
