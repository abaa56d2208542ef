"""The background tile of the layout editor's collapsible panels (16 x 16)."""

from GlyphCanvas import PANEL_LIGHT
from PanelFills import weave


def draw():
    return weave(PANEL_LIGHT, (231, 238, 249))
