"""The genre pictures of the paper lists: 2 columns x 13 rows of 32 x 32 cells
(64 x 416). Row N + 1 is genre N: its picture on white at the left, on the
selection's navy at the right. Rows 0 and 1 (no genre, the recently used papers)
stay blank.

 2 label discs   3 disc cases   4-6 direct print (two makers, others)
 7 audio   8 video   9 memory cards   10 office labels   11 others   12 the user's
"""

from GlyphCanvas import BLUE, GREY, INK, ORANGE, PAPER, RED, SHADE, SKY, WHITE, YELLOW, Canvas, strip

CELL, COLUMNS, ROWS = 32, 2, 13
NAVY = (0, 0, 128)


def disc(c):
    c.disc(16, 16, 13, INK)
    c.disc(16, 16, 12, SKY)
    c.arc(16, 16, 9, 2, WHITE, 200, 250)
    c.disc(16, 16, 4, INK)
    c.disc(16, 16, 3, WHITE)


def case(c):
    c.box(4, 5, 27, 26, INK, SHADE)
    c.disc(17, 16, 8, INK)
    c.disc(17, 16, 7, SKY)
    c.disc(17, 16, 2, WHITE)
    c.fill(6, 7, 7, 24, GREY)


def printer(mark):
    def draw(c):
        c.box(9, 4, 22, 12, INK, WHITE)
        c.box(3, 12, 28, 23, INK, SHADE)
        c.box(8, 20, 23, 28, INK, WHITE)
        c.fill(23, 15, 25, 16, mark)
        c.disc(16, 24, 3, SKY)
    return draw


def audio(c):
    c.box(3, 8, 28, 24, INK, ORANGE)
    c.box(7, 11, 24, 18, INK, WHITE)
    c.disc(11, 15, 2, INK)
    c.disc(20, 15, 2, INK)
    c.fill(9, 21, 22, 22, INK)


def video(c):
    c.box(2, 9, 29, 23, INK, GREY)
    c.box(6, 12, 25, 20, INK, WHITE)
    c.disc(11, 16, 3, INK)
    c.disc(20, 16, 3, INK)


def memory_card(c):
    c.polygon([(7, 3), (21, 3), (25, 7), (25, 28), (7, 28)], BLUE, INK)
    c.box(10, 16, 22, 25, INK, WHITE)
    for x in (10, 13, 16, 19):
        c.fill(x, 4, x + 1, 7, YELLOW)


def office(c):
    c.box(6, 3, 25, 28, INK, WHITE)
    for row in range(4):
        for column in range(2):
            left, top = 8 + column * 8, 5 + row * 6
            c.box(left, top, left + 6, top + 4, GREY, PAPER)


def page(c):
    c.box(7, 3, 24, 28, INK, WHITE)
    for y in (9, 13, 17, 21):
        c.fill(10, y, 21, y, SHADE)


def users_page(c):
    page(c)
    c.line(12, 24, 26, 10, YELLOW, width=3)
    c.line(11, 25, 12, 24, INK, width=2)


PICTURES = [None, None, disc, case, printer(RED), printer(BLUE), printer(GREY), audio, video, memory_card,
            office, page, users_page]


def on(background, picture):
    def cell(c):
        c.fill(0, 0, CELL - 1, CELL - 1, background)
        if picture is not None:
            picture(c)
    return cell


def draw():
    cells = []
    for picture in PICTURES:
        cells += [on(WHITE, picture), on(NAVY, picture)]
    return strip(CELL, CELL, COLUMNS, cells, ROWS)
