"""The pictures of TALVEN, drawn from code: each module draws one kind of
picture as scenes of polygons, strokes and gradients in design units, and
`output` renders and writes them all. scripts/make_art.py runs it."""
