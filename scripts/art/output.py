"""Renders every picture and writes it into the tree: persona/fon.gif,
persona/Person/face*.gif, resources/pictures/*.png (with @2x variants), the
two SVG icons and resources/pictures.qrc."""

import os

from PIL import Image

from .background import background_scene
from .canvas import render
from .controls import arrow_scene, light_scene, lips_scene
from .faces import face_scene
from .icons import about_scene, icon_scene
from .smileys import end_scene, smiley_scene
from .svg import to_svg


def save_png(root, img, rel):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    return rel


def save_gif(root, img, rel, colors=256):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").quantize(colors=colors, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG).save(path, optimize=True)
    return rel


def write_all(root):
    """Writes every picture under the repository root `root`; returns how many files."""
    written = []
    pictures = []  # (alias, path relative to resources/)

    def picture(scene, name, w, h, hidpi=True):
        written.append(save_png(root, render(scene, w, h), "resources/pictures/%s.png" % name))
        pictures.append(name + ".png")
        if hidpi:
            written.append(save_png(root, render(scene, 2 * w, 2 * h), "resources/pictures/%s@2x.png" % name))
            pictures.append(name + "@2x.png")

    # The faces are stretched into 153 x 129 boxes; drawn at twice that, they
    # stay sharp on a screen scaled by 2 and are shrunk smoothly on others.
    for mood in range(1, 9):
        for who in ("c", "h"):
            written.append(save_gif(root, render(face_scene(who, mood), 306, 258), "persona/Person/face%d%s.gif" % (mood, who)))
    written.append(save_gif(root, render(background_scene(), 492, 347), "persona/fon.gif", colors=64))

    for g in ("green", "red"):
        for mood in range(1, 9):
            picture(smiley_scene(mood, g), "smiley_%s_%d" % (g, mood), 24, 24)
    picture(end_scene(), "end_green", 24, 24)
    for name in ("red", "green", "yellow"):
        picture(light_scene(name), "light_" + name, 24, 24)
    picture(arrow_scene(True), "arrow_up", 35, 10)
    picture(arrow_scene(False), "arrow_down", 35, 10)
    picture(lips_scene(), "lips_crossed", 24, 24)
    picture(about_scene(), "about", 120, 120)
    for base, school in (("icon_talven3", False), ("icon_school", True)):
        picture(icon_scene(256, school), base, 256, 256, hidpi=False)
        for px in (16, 32, 48, 64, 128):
            picture(icon_scene(px, school), "%s_%d" % (base, px), px, px, hidpi=False)
        svg = os.path.join(root, "resources/pictures/%s.svg" % base)
        with open(svg, "w", encoding="utf-8", newline="\n") as f:
            f.write(to_svg(icon_scene(256, school), 256))
        written.append(os.path.relpath(svg, root))

    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', '  <qresource prefix="/pictures">']
    for name in pictures:
        lines.append('    <file alias="%s">pictures/%s</file>' % (name, name))
    lines += ["  </qresource>", "</RCC>", ""]
    with open(os.path.join(root, "resources/pictures.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
    written.append("resources/pictures.qrc")
    return len(written)
