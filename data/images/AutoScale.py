"""The automatic zoom button's glyph (18 x 16): the same picture as the automatic
zoom cell of the style glyphs."""

from GlyphCanvas import Canvas
from StyleStrip import CELL_HEIGHT, CELL_WIDTH, automatic_zoom


def draw():
    glyph = Canvas(CELL_WIDTH, CELL_HEIGHT)
    automatic_zoom(glyph)
    return glyph.draw()
