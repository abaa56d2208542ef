"""The backgrounds of the side panels: tiles with a faint diagonal weave, and the
right-hand column of the layout editor, whose pictures share one width and edges
so that they stack without a seam."""

from GlyphCanvas import PANEL_DARK, PANEL_LIGHT, Canvas

TILE = 16
COLUMN_WIDTH = 176


def weave(base, thread):
    """A TILE x TILE tile of base crossed by both diagonals in thread; tiled, the
    diagonals run on without a break."""
    tile = Canvas(TILE, TILE, base)
    for i in range(TILE):
        tile.put(i, i, thread)
        tile.put(TILE - 1 - i, i, thread)
    return tile.draw()


def column(height, colour_of_row):
    """A picture of the column's width: each row in its colour, a light left edge
    and a dark right edge."""
    picture = Canvas(COLUMN_WIDTH, height)
    for y in range(height):
        picture.fill(0, y, COLUMN_WIDTH - 1, y, colour_of_row(y))
    picture.fill(0, 0, 0, height - 1, PANEL_LIGHT)
    picture.fill(COLUMN_WIDTH - 1, 0, COLUMN_WIDTH - 1, height - 1, PANEL_DARK)
    return picture
