"""The fill of the right-hand column under its panels (176 x 16), repeated down to
the column's bottom: the column colour with a faint line every eighth row."""

from GlyphCanvas import PANEL
from PanelFills import column

HEIGHT = 16


def draw():
    return column(HEIGHT, lambda y: (218, 228, 243) if y % 8 == 7 else PANEL).draw()
