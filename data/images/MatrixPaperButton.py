"""The layout choice's picture of equal labels in a grid (4 cells of 96 x 72, see
PaperLayoutButtons)."""

from PaperLayoutButtons import draw_strip, matrix_labels


def draw():
    return draw_strip(matrix_labels)
