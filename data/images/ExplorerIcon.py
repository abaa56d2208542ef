"""The material explorer's tool glyphs (6 cells of 34 x 22 in one row, 204 x 22) on aqua,
the colour the explorer's image list and the image browsers take as transparent:

 0 send: an arrow into a label       3 thumbnails of 80: a small picture
 1 sort: bars of growing length      4 thumbnails of 150: a middle one
 2 view: a grid of icons             5 thumbnails of 200: a large one
"""

from GlyphCanvas import BLUE, GREEN, INK, ORANGE, PAPER, SHADE, SKY, WHITE, YELLOW, Canvas

AQUA = (0, 255, 255)
CELL_WIDTH, CELL_HEIGHT, COLUMNS = 34, 22, 6


def send(c):
    c.box(17, 2, 31, 19, INK, WHITE)
    c.disc(24, 10, 4.5, SKY)
    c.disc(24, 10, 1.4, WHITE)
    c.fill(3, 9, 12, 12, ORANGE)
    c.polygon([(12, 5), (18, 10.5), (12, 16)], ORANGE, INK)


def sort(c):
    for row, length in enumerate((6, 11, 16, 21)):
        top = 3 + row * 4
        c.box(6, top, 6 + length, top + 2, INK, BLUE)


def view(c):
    for row in range(2):
        for column in range(3):
            left, top = 6 + column * 8, 3 + row * 9
            c.box(left, top, left + 5, top + 6, INK, SKY if (row + column) % 2 else YELLOW)


def picture(side):
    def cell(c):
        left, top = (CELL_WIDTH - side) // 2, (CELL_HEIGHT - side) // 2
        c.box(left, top, left + side - 1, top + side - 1, INK, PAPER)
        c.fill(left + 1, top + side * 2 // 3, left + side - 2, top + side - 2, GREEN)
        c.disc(left + side * 2 // 3, top + side // 3, max(1.2, side / 7), ORANGE)
        c.frame(left + 1, top + 1, left + side - 2, top + side - 2, SHADE)
    return cell


CELLS = [send, sort, view, picture(8), picture(13), picture(18)]


def draw():
    whole = Canvas(CELL_WIDTH * COLUMNS, CELL_HEIGHT, AQUA)
    for number, draw_cell in enumerate(CELLS):
        cell = Canvas(CELL_WIDTH, CELL_HEIGHT, AQUA)
        draw_cell(cell)
        whole.paste(number * CELL_WIDTH, 0, cell)
    return whole.draw()
