"""The background tile of the layout editor's side column (16 x 16)."""

from GlyphCanvas import PANEL
from PanelFills import weave


def draw():
    return weave(PANEL, (214, 225, 242))
