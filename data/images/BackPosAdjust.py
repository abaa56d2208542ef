"""The background position glyphs (7 cells of 22 x 22 in one row, 154 x 22): a
picture wider or taller than the face, the part the face shows framed; last the
picture repeated over the face.

 0 the middle of a wide picture   3 the middle of a tall picture
 1 its left end                   4 its top end
 2 its right end                  5 its bottom end
 6 the picture tiled
"""

from GlyphCanvas import INK, strip
from Pictograms import framed_part, landscape

CELL, COLUMNS = 22, 7
LONG, SHORT = 20, 12  # the picture's sides; the face shows SHORT x SHORT of it


def position(vertical, start):
    def cell(c):
        if vertical:
            picture, window = landscape(SHORT, LONG), (0, start, SHORT - 1, start + SHORT - 1)
            framed_part(c, (CELL - SHORT) // 2, 1, picture, window)
        else:
            picture, window = landscape(LONG, SHORT), (start, 0, start + SHORT - 1, SHORT - 1)
            framed_part(c, 1, (CELL - SHORT) // 2, picture, window)
    return cell


def tiled(c):
    tile = landscape(9, 9)
    for left in (2, 11):
        for top in (2, 11):
            c.paste(left, top, tile)
    c.frame(1, 1, CELL - 2, CELL - 2, INK)


MIDDLE, END = (LONG - SHORT) // 2, LONG - SHORT
CELLS = [position(False, MIDDLE), position(False, 0), position(False, END),
         position(True, MIDDLE), position(True, 0), position(True, END), tiled]


def draw():
    return strip(CELL, CELL, COLUMNS, CELLS)
