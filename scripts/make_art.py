#!/usr/bin/python3
"""Draws every picture of TALVEN from code and writes them into the tree.

    python3 scripts/make_art.py [ROOT]

Writes persona/fon.gif, persona/Person/face*.gif, resources/pictures/*.png
(with @2x variants), the two SVG icons and resources/pictures.qrc under ROOT,
the repository by default (another folder to compare with what is committed).
The output is deterministic: running it again gives the same bytes. What each
picture looks like is in the package scripts/art, a module per kind. Needs
Pillow (Debian's python3-pil).
"""

import os
import sys

try:
    import PIL  # noqa: F401
except ImportError:
    # A Python without PIL (a pyenv shim, say) shadows Debian's: use Debian's.
    SYSTEM_PY = "/usr/bin/python3"
    if os.path.exists(SYSTEM_PY) and not os.environ.get("MAKE_ART_REEXEC"):
        os.environ["MAKE_ART_REEXEC"] = "1"
        os.execv(SYSTEM_PY, [SYSTEM_PY] + sys.argv)
    raise

from art.output import write_all

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else ROOT
    print("%d files written" % write_all(root))


if __name__ == "__main__":
    main()
