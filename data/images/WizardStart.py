"""The genre buttons of the wizard's first page (3 x 11 cells of 128 x 40): a row per
genre, at rest, hot and down from left to right, the genre's pictogram at the left end.

 row  0 CD/DVD labels (a disc)          6 video (a cassette)
      1 CD/DVD cases (a case)           7 audio (a note)
      2 direct print, Canon (red)       8 memory cards (a card)
      3 direct print, Epson (blue)      9 other labels (a tag)
      4 direct print, others (grey)    10 user-defined papers (a ruler and pencil)
      5 office labels (a page)
"""

from GlyphCanvas import BLUE, GREEN, GREY, INK, ORANGE, PINK, RED, SHADE, SKY, WHITE, YELLOW, strip
from WizardButtonFaces import disc, face

WIDTH, HEIGHT = 128, 40


def case(c):
    c.box(1, 2, 18, 17, INK, SHADE)
    c.fill(2, 3, 4, 16, GREY)
    c.disc(11, 10, 5.5, SKY)
    c.disc(11, 10, 1.6, WHITE)


def printer(colour):
    def draw(c):
        c.box(4, 1, 15, 7, INK, WHITE)
        c.box(1, 7, 18, 15, INK, colour)
        c.disc(10, 14, 4.5, SKY)
        c.disc(10, 14, 1.3, WHITE)
        c.fill(2, 16, 17, 17, INK)
    return draw


def page(c):
    c.box(3, 1, 16, 18, INK, WHITE)
    for y in (5, 8, 11, 14):
        c.fill(5, y, 14, y, BLUE)


def cassette(c):
    c.box(1, 4, 18, 15, INK, (70, 74, 86))
    c.box(4, 6, 15, 11, INK, WHITE)
    for cx in (7, 12):
        c.disc(cx, 8.5, 1.6, INK)


def note(c):
    c.disc(6, 15, 3, PINK)
    c.disc(14, 13, 3, PINK)
    c.fill(8, 3, 8, 15, INK)
    c.fill(16, 1, 16, 13, INK)
    c.line(8, 3, 16, 1, INK, width=2)


def card(c):
    c.polygon([(4, 1), (13, 1), (16, 4), (16, 18), (4, 18)], ORANGE, INK)
    for x in (6, 9, 12):
        c.fill(x, 2, x + 1, 5, YELLOW)


def tag(c):
    c.polygon([(1, 10), (7, 3), (18, 3), (18, 17), (7, 17)], GREEN, INK)
    c.disc(7, 10, 1.6, WHITE)


def ruler(c):
    c.box(1, 12, 18, 17, INK, YELLOW)
    for x in range(3, 18, 3):
        c.fill(x, 12, x, 14, INK)
    c.line(5, 9, 15, 1, INK, width=3)
    c.line(5, 9, 15, 1, PINK)
    c.put(4, 10, INK)


PICTOGRAMS = [disc(SKY), case, printer(RED), printer(BLUE), printer(GREY), page, cassette, note, card, tag, ruler]
CELLS = [face(WIDTH, HEIGHT, look, pictogram) for pictogram in PICTOGRAMS for look in ("up", "hot", "down")]


def draw():
    return strip(WIDTH, HEIGHT, 3, CELLS, rows=11)



