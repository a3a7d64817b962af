"""The face pictures Person/face<N>c.gif (TALVEN) and Person/face<N>h.gif (the person)."""

from .canvas import Linear, Radial, Scene
from .geometry import Xf, ellipse
from .person import person
from .talven import talven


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
