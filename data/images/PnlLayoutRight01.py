"""The top of the layout editor's right-hand column (176 x 96), behind its two large
buttons: light at the top, the column colour further down, a groove at the bottom."""

from GlyphCanvas import PANEL, PANEL_DARK, PANEL_LIGHT, WHITE, mix
from PanelFills import column

HEIGHT = 96


def colour_of_row(y):
    if y == HEIGHT - 2:
        return PANEL_DARK
    if y == HEIGHT - 1:
        return WHITE
    return mix(PANEL_LIGHT, PANEL, y / (HEIGHT - 3))


def draw():
    return column(HEIGHT, colour_of_row).draw()
