"""The About picture and the programs' icons."""

from .canvas import Linear, Radial, Scene, shade
from .geometry import Xf, bez, ellipse, rrect
from .talven import BEADS, talven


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
