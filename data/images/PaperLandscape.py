"""The landscape picture of the printer settings (48 x 48): the portrait picture's sheet laid
on its side."""

from PaperPortrait import sheet

WIDTH, HEIGHT = 48, 48


def draw():
    return WIDTH, HEIGHT, sheet(WIDTH, HEIGHT, True)
