"""The band between the right-hand column's buttons and its panels (176 x 8): the
column colour with a groove in the middle."""

from GlyphCanvas import PANEL, PANEL_DARK, WHITE
from PanelFills import column

HEIGHT = 8


def draw():
    return column(HEIGHT, lambda y: {3: PANEL_DARK, 4: WHITE}.get(y, PANEL)).draw()
