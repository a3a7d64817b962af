"""The SVG form of a scene, for the scalable icons."""

from .canvas import Linear, rgba


def to_svg(scene, px):
    """The scene as SVG text (polygons, strokes and gradients; no text ops)."""
    defs, body = [], []
    ids = {"n": 0}

    def new_id(prefix):
        ids["n"] += 1
        return "%s%d" % (prefix, ids["n"])

    def num(v):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s

    def color(c):
        c = rgba(c)
        return "#%02x%02x%02x" % c[:3], c[3] / 255

    def path(polys, closed=True):
        d = []
        for p in polys:
            d.append("M" + " L".join("%s %s" % (num(x), num(y)) for x, y in p) + (" Z" if closed else ""))
        return " ".join(d)

    def stops(st):
        out = []
        for t, c in st:
            col, a = color(c)
            op = "" if a >= 1 else ' stop-opacity="%s"' % num(a)
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (num(t), col, op))
        return "".join(out)

    def paint_attr(paint, what):
        if isinstance(paint, (tuple, list)):
            col, a = color(paint)
            return '%s="%s"%s' % (what, col, "" if a >= 1 else ' %s-opacity="%s"' % (what, num(a)))
        gid = new_id("g")
        if isinstance(paint, Linear):
            defs.append(
                '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                % (gid, num(paint.p0[0]), num(paint.p0[1]), num(paint.p1[0]), num(paint.p1[1]), stops(paint.stops))
            )
        else:
            defs.append(
                '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
                'gradientTransform="translate(%s %s) scale(%s %s)">%s</radialGradient>'
                % (gid, num(paint.cx), num(paint.cy), num(paint.rx), num(paint.ry), stops(paint.stops))
            )
        return '%s="url(#%s)"' % (what, gid)

    def wrap(el, clip):
        for poly in clip or []:
            cid = new_id("c")
            defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, path([poly])))
            el = '<g clip-path="url(#%s)">%s</g>' % (cid, el)
        return el

    for op in scene.ops:
        if op[0] == "fill":
            _, polys, paint, clip = op
            body.append(wrap('<path d="%s" %s/>' % (path(polys), paint_attr(paint, "fill")), clip))
        elif op[0] == "stroke":
            _, pts, col, width, closed, clip = op
            body.append(
                wrap(
                    '<path d="%s" fill="none" %s stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
                    % (path([pts], closed), paint_attr(col, "stroke"), num(width)),
                    clip,
                )
            )
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">\n'
        "<defs>%s</defs>\n%s\n</svg>\n" % (px, px, num(scene.w), num(scene.h), "\n".join(defs), "\n".join(body))
    )
