"""The layout choice's picture of freely placed labels (4 cells of 96 x 72, see
PaperLayoutButtons)."""

from PaperLayoutButtons import draw_strip, free_labels


def draw():
    return draw_strip(free_labels)
