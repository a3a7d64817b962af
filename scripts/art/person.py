"""The person: a plain young human face, peach skin, brown side-swept hair,
blue jumper, shown on a mint ground so it never passes for TALVEN."""

from .canvas import Linear, Radial, shade
from .expressions import MOODS, draw_brow, draw_mouth, draw_tear
from .geometry import arc, bez, cut, ellipse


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
