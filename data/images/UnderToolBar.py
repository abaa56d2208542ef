"""The glyphs of the buttons under the command tool bar (2 cells of 32 x 16 in one
row, 64 x 16). Each cell is a button's two-image glyph: the glyph at the left, its
disabled look at the right.

 0 background position   1 delete
"""

from GlyphCanvas import RED, Canvas, disabled, strip
from Pictograms import framed_part, landscape

GLYPH, COLUMNS = 16, 2


def background_position(c):
    framed_part(c, 1, 3, landscape(14, 10), (3, 0, 12, 9))


def delete(c):
    c.line(4, 4, 12, 12, RED, width=2)
    c.line(12, 4, 4, 12, RED, width=2)


def with_disabled_look(draw_glyph):
    def cell(c):
        glyph = Canvas(GLYPH, GLYPH)
        draw_glyph(glyph)
        c.paste(0, 0, glyph)
        c.paste(GLYPH, 0, disabled(glyph))
    return cell


CELLS = [with_disabled_look(background_position), with_disabled_look(delete)]


def draw():
    return strip(2 * GLYPH, GLYPH, COLUMNS, CELLS)
