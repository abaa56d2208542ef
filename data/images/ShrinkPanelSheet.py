"""The background tile of the sheet view's side panel (16 x 16)."""

from PanelFills import weave


def draw():
    return weave((226, 240, 230), (213, 231, 219))
