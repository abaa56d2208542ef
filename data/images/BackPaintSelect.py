"""The background dialog's apply-to pictures (3 cells of 40 x 32 in one row, 120 x 32):
a face whose fill and frame band are both coloured, only its frame band, only its fill.

 0 the whole background (fill and frame)
 1 the frame band alone
 2 the fill alone
"""

from GlyphCanvas import INK, PAPER, SKY, BLUE, strip

CELL_WIDTH, CELL_HEIGHT = 40, 32
LEFT, TOP, RIGHT, BOTTOM = 4, 3, 35, 28
BAND = 4


def face(fill, band):
    def cell(c):
        c.fill(LEFT, TOP, RIGHT, BOTTOM, band)
        c.fill(LEFT + BAND, TOP + BAND, RIGHT - BAND, BOTTOM - BAND, fill)
        c.frame(LEFT, TOP, RIGHT, BOTTOM, INK)
        c.frame(LEFT + BAND, TOP + BAND, RIGHT - BAND, BOTTOM - BAND, INK)
    return cell


def draw():
    return strip(CELL_WIDTH, CELL_HEIGHT, 3, [face(SKY, BLUE), face(PAPER, BLUE), face(SKY, PAPER)])
