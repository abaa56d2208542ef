"""The side panels' large buttons (3 x 3 cells of 160 x 36, 480 x 108): a row per
button, its faces up, hot (the mouse over it) and down from left to right; the
button writes its caption over the right-hand part.

 0 1 2  the whole sheet (the layout editor's switch to the sheet view)
 3 4 5  the material browser
 6 7 8  the label editor (the sheet view's switch to the layout editor)
"""

from GlyphCanvas import (BLUE, GREY, INK, ORANGE, PANEL, PANEL_DARK, PINK, SHADE, SKY, WHITE, YELLOW,
                         Canvas, mix, strip)

WIDTH, HEIGHT, ICON = 160, 36, 24

FACES = {  # top and bottom of the face's shading, its border
    "up": ((252, 253, 255), (214, 224, 240), PANEL_DARK),
    "hot": ((255, 251, 238), (250, 222, 168), ORANGE),
    "down": ((198, 210, 230), (228, 235, 246), INK),
}


def sheet(c):
    c.box(5, 0, 18, 23, INK, WHITE)
    for cy in (6, 17):
        c.disc(12, cy, 4.8, SKY)
        c.arc(12, cy, 4.6, 1.0, BLUE)
        c.disc(12, cy, 1.5, WHITE)


def browser(c):
    c.box(0, 1, 23, 22, INK, WHITE)
    c.fill(1, 2, 22, 5, BLUE)
    for left, top, colour in ((3, 8, SKY), (13, 8, YELLOW), (3, 15, PINK), (13, 15, SHADE)):
        c.box(left, top, left + 7, top + 5, GREY, colour)


def label(c):
    c.disc(11, 12, 10.5, SKY)
    c.arc(11, 12, 10.2, 1.0, BLUE)
    c.disc(11, 12, 3.2, WHITE)
    c.arc(11, 12, 3.2, 1.0, BLUE)
    c.line(14, 20, 23, 11, INK, width=3)
    c.line(15, 19, 22, 12, YELLOW)
    c.put(13, 21, INK)


def button(icon, face):
    top, bottom, border = FACES[face]
    shift = 1 if face == "down" else 0

    def cell(c):
        for y in range(HEIGHT):
            c.fill(0, y, WIDTH - 1, y, mix(top, bottom, y / (HEIGHT - 1)))
        c.frame(0, 0, WIDTH - 1, HEIGHT - 1, border)
        for x, y in ((0, 0), (WIDTH - 1, 0), (0, HEIGHT - 1), (WIDTH - 1, HEIGHT - 1)):
            c.put(x, y, PANEL)
        picture = Canvas(ICON, ICON, None)
        icon(picture)
        for y, row in enumerate(picture.rows):
            for x, colour in enumerate(row):
                if colour is not None:
                    c.put(8 + shift + x, (HEIGHT - ICON) // 2 + shift + y, colour)
    return cell


CELLS = [button(icon, face) for icon in (sheet, browser, label) for face in ("up", "hot", "down")]


def draw():
    return strip(WIDTH, HEIGHT, 3, CELLS, rows=3)
