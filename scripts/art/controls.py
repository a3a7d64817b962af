"""The small controls of the windows: the lights, the scroll arrows and the crossed lips."""

from .canvas import Linear, Radial, Scene, shade
from .geometry import bez, ellipse
from .smileys import ground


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
