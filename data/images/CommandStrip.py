"""The command glyphs (20 cells of 36 x 22 in one row, 720 x 22): image n is the
glyph of the command button with Tag n.

 0 new label       5 text            10 circle          15 (unused)
 1 open            6 illustration    11 bring to front  16 (unused)
 2 save            7 line            12 send to back    17 template
 3 print           8 arc             13 background      18 paper
 4 select          9 rectangle       14 shade           19 wizard
"""

import math

from GlyphCanvas import (BLUE, GREEN, GREY, INK, ORANGE, PAPER, PINK, RED, SHADE, SKY, WHITE,
                         YELLOW, mix, strip)
from Pictograms import folded_page, stacked_squares

CELL_WIDTH, CELL_HEIGHT, COLUMNS = 36, 22, 20


def new_label(c):
    folded_page(c, 11, 1, 24, 20, 5)
    c.art(14, 9, ["..#..", "..#..", "#####", "..#..", "..#.."], {"#": GREEN})


def open_file(c):
    c.polygon([(8, 4), (14, 4), (15, 6), (25, 6), (25, 19), (8, 19)], ORANGE, INK)
    c.polygon([(12, 10), (29, 10), (25, 19), (8, 19)], YELLOW, INK)


def save(c):
    c.polygon([(8, 2), (25, 2), (27, 4), (27, 19), (8, 19)], BLUE, INK)
    c.box(12, 2, 22, 8, INK, SHADE)
    c.fill(19, 3, 20, 7, INK)
    c.box(11, 12, 24, 19, INK, WHITE)
    c.fill(13, 14, 22, 14, SKY)
    c.fill(13, 16, 22, 16, SKY)


def print_sheet(c):
    c.box(12, 1, 23, 9, INK, WHITE)
    c.box(8, 8, 27, 16, INK, SHADE)
    c.fill(9, 9, 26, 9, WHITE)
    c.put(24, 11, GREEN)
    c.put(25, 11, GREEN)
    c.box(12, 14, 23, 20, INK, WHITE)
    c.fill(14, 17, 21, 17, GREY)


ARROW = [
    "#...........",
    "##..........",
    "#w#.........",
    "#ww#........",
    "#www#.......",
    "#wwww#......",
    "#wwwww#.....",
    "#wwwwww#....",
    "#wwwwwww#...",
    "#wwwwwwww#..",
    "#wwwww#####.",
    "#ww#ww#.....",
    "#w#.#ww#....",
    "##..#ww#....",
    "#....#ww#...",
    ".....#ww#...",
    "......##....",
]


def select(c):
    c.art(13, 2, ARROW, {"#": INK, "w": WHITE})


LETTER_A = [
    "......##......",
    ".....####.....",
    ".....####.....",
    "....##..##....",
    "....##..##....",
    "...##....##...",
    "...##....##...",
    "..##########..",
    "..##########..",
    ".##........##.",
    ".##........##.",
    "###........###",
]


def text(c):
    c.art(11, 3, LETTER_A, {"#": BLUE})
    c.fill(10, 17, 25, 18, INK)


def illustration(c):
    c.line(18, 12, 18, 20, GREEN, width=2)
    c.polygon([(18, 17), (23, 13), (25, 15)], GREEN)
    for petal in range(5):
        angle = math.radians(petal * 72 - 90)
        c.disc(18 + 4.2 * math.cos(angle), 7.5 + 4.2 * math.sin(angle), 3.0, PINK)
    c.disc(18, 7.5, 2.4, YELLOW)


def line(c):
    c.line(11, 17, 24, 4, INK, width=2)
    c.box(8, 16, 11, 19, INK, WHITE)
    c.box(24, 2, 27, 5, INK, WHITE)


def arc(c):
    c.arc(9.5, 19.5, 15, 2.2, INK, 270, 360)
    c.box(8, 3, 11, 6, INK, WHITE)
    c.box(23, 17, 26, 20, INK, WHITE)


def rectangle(c):
    c.box(9, 4, 26, 17, INK, SKY)


def circle(c):
    c.disc(18, 11, 8.6, SKY)
    c.arc(18, 11, 8.2, 1.4, INK)


def bring_to_front(c):
    stacked_squares(c, 9, 2, 11, 6, True)


def send_to_back(c):
    stacked_squares(c, 9, 2, 11, 6, False)


def background(c):
    c.where(lambda x, y: 9 <= x <= 27 and 2 <= y <= 20, WHITE)
    c.where(lambda x, y: 9 <= x <= 27 and 2 <= y <= 20 and int(x + y) // 3 % 2 == 0, SKY)
    c.where(lambda x, y: 9 <= x <= 27 and 2 <= y <= 20 and int(x - y + 40) % 6 == 0, BLUE)
    c.frame(9, 2, 27, 20, INK)


def shade(c):
    def shaded(x, y):
        return (x - 18) ** 2 + (y - 11) ** 2 <= 81
    for y in range(c.height):
        for x in range(c.width):
            if shaded(x + 0.5, y + 0.5):
                c.put(x, y, mix(BLUE, PAPER, (x - 9) / 18))
    c.arc(18, 11, 8.6, 1.2, GREY)


def template(c):
    folded_page(c, 11, 1, 24, 20, 5)
    c.box(13, 4, 18, 9, BLUE, SKY)
    for y in (12, 14, 16, 18):
        c.fill(13, y, 22 if y != 18 else 19, y, GREY)


def paper(c):
    c.box(11, 1, 24, 20, INK, WHITE)
    for cy in (6, 15):
        c.disc(17.5, cy + 0.5, 4.2, SKY)
        c.arc(17.5, cy + 0.5, 4.0, 1.0, BLUE)
        c.disc(17.5, cy + 0.5, 1.2, WHITE)


def wizard(c):
    c.line(10, 19, 20, 9, INK, width=2)
    c.line(19, 10, 20, 9, RED, width=2)
    star = [(24 + (5.5 if i % 2 == 0 else 2.3) * math.cos(math.radians(i * 36 - 90)),
             7 + (5.5 if i % 2 == 0 else 2.3) * math.sin(math.radians(i * 36 - 90))) for i in range(10)]
    c.polygon(star, YELLOW, ORANGE)
    for x, y in ((13, 4), (29, 15), (16, 8)):
        c.put(x, y, ORANGE)


CELLS = [new_label, open_file, save, print_sheet, select, text, illustration, line, arc, rectangle,
         circle, bring_to_front, send_to_back, background, shade, None, None, template, paper, wizard]


def draw():
    return strip(CELL_WIDTH, CELL_HEIGHT, COLUMNS, CELLS)
