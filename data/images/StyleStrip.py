"""The style glyphs (18 cells of 18 x 16 in one row, 324 x 16): image n is the
glyph of the style button with Tag n.

 0 bold          5 centre          10 automatic zoom   15 lines straight (feed 0)
 1 italic        6 right           11 bring to front   16 lines shifted right (feed -45)
 2 underline     7 justify         12 send to back     17 lines shifted left (feed 45)
 3 strike-out    8 pen colour      13 zoom in
 4 left          9 fill colour     14 zoom out
"""

from GlyphCanvas import BLUE, INK, PINK, RED, SHADE, SKY, WHITE, YELLOW, strip
from Pictograms import fit_zoom, magnifier, stacked_squares

CELL_WIDTH, CELL_HEIGHT, COLUMNS = 18, 16, 18

LETTERS = {
    "B": ["######.", "##...##", "##...##", "##..##.", "######.", "##...##", "##...##", "##...##",
          "######."],
    "I": ["..####", "...##.", "...##.", "..##..", "..##..", "..##..", ".##...", ".##...", "####.."],
    "U": ["##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".##.##.",
          "..###.."],
    "S": [".#####.", "##...##", "##.....", ".##....", "..###..", "....##.", ".....##", "##...##",
          ".#####."],
}


def letter(name, decoration=None):
    def cell(c):
        glyph = LETTERS[name]
        left = (CELL_WIDTH - len(glyph[0])) // 2
        c.art(left, 2, glyph, {"#": INK})
        if decoration == "under":
            c.fill(left - 1, 12, left + len(glyph[0]), 13, BLUE)
        elif decoration == "through":
            c.fill(left - 2, 6, left + len(glyph[0]) + 1, 6, RED)
    return cell


LINE_LENGTHS = (12, 8, 12, 8, 10)


def aligned(where):
    def cell(c):
        for number, length in enumerate(LINE_LENGTHS):
            if where == "justify":
                length = 12 if number < len(LINE_LENGTHS) - 1 else 7
            left = {"left": 3, "centre": 9 - length // 2, "right": 15 - length, "justify": 3}[where]
            y = 2 + number * 3
            c.fill(left, y, left + length - 1, y, INK)
    return cell


PENCIL = [
    "..........##",
    ".........#ww#",
    "........#ww#.",
    ".......#yy#..",
    "......#yy#...",
    ".....#yy#....",
    "....#yy#.....",
    "...#yy#......",
    "..#oo#.......",
    "..#o#........",
    "..##.........",
]


def pen_colour(c):
    c.art(3, 0, PENCIL, {"#": INK, "w": PINK, "y": YELLOW, "o": SHADE})
    c.fill(2, 12, 15, 14, RED)


BUCKET = [
    "...####.....",
    "..#....#....",
    "..#....#....",
    "##########..",
    "#bbbbbbbb#b.",
    ".#wwwwww#.b.",
    ".#wwwwww#.bb",
    "..#wwww#..bb",
    "..######....",
]


def fill_colour(c):
    c.art(3, 1, BUCKET, {"#": INK, "w": WHITE, "b": BLUE})
    c.fill(2, 12, 15, 14, BLUE)


def automatic_zoom(c):
    fit_zoom(c, 2, 1, 15, 14)


def bring_to_front(c):
    stacked_squares(c, 3, 1, 8, 4, True)


def send_to_back(c):
    stacked_squares(c, 3, 1, 8, 4, False)


def zoom(sign):
    return lambda c: magnifier(c, 7, 6.5, 5, 4, sign)


def fed_lines(shift):
    """Three lines of text, each the next one shifted by shift pixels."""
    def cell(c):
        start = 2 if shift >= 0 else 8
        for number in range(3):
            left = start + number * shift
            c.box(left, 2 + number * 4, left + 7, 4 + number * 4, INK, SKY)
    return cell


CELLS = [letter("B"), letter("I"), letter("U", "under"), letter("S", "through"),
         aligned("left"), aligned("centre"), aligned("right"), aligned("justify"),
         pen_colour, fill_colour, automatic_zoom, bring_to_front, send_to_back,
         zoom("+"), zoom("-"), fed_lines(0), fed_lines(3), fed_lines(-3)]


def draw():
    return strip(CELL_WIDTH, CELL_HEIGHT, COLUMNS, CELLS)
