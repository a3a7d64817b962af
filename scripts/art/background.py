"""The main window's background fon.gif."""

from .canvas import Linear, Radial, Scene
from .geometry import ellipse


def background_scene():
    sc = Scene(492, 347)
    sc.fill([(0, 0), (492, 0), (492, 347), (0, 347)], Linear((0, 0), (0, 347), [(0, (200, 200, 255)), (1, (184, 184, 252))]))
    # faint diagonal weave: light enough that grey boxes and black text stay clear
    stripes = []
    for i in range(-40, 70):
        x = i * 14
        stripes.append([(x, 0), (x + 4, 0), (x + 4 + 347, 347), (x + 347, 347)])
    sc.fill(stripes, (255, 255, 255, 16))
    sc.fill(ellipse(120, 60, 260, 170), Radial(120, 60, 260, 170, [(0, (255, 255, 255, 60)), (1, (255, 255, 255, 0))]))
    return sc
