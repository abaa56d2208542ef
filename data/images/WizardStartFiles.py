"""The buttons of the wizard's first page below the genres (9 cells of 200 x 40 in one
row): opening a file (a folder) and ending the program (a door), each at rest, hot and
down, then the plain face in the same three looks."""

from GlyphCanvas import INK, ORANGE, SHADE, YELLOW, strip
from WizardButtonFaces import face

WIDTH, HEIGHT = 200, 40


def folder(c):
    c.polygon([(1, 4), (7, 4), (9, 6), (18, 6), (18, 17), (1, 17)], YELLOW, INK)
    c.fill(2, 8, 17, 8, ORANGE)


def door(c):
    c.box(4, 1, 15, 18, INK, SHADE)
    c.polygon([(4, 1), (11, 3), (11, 19), (4, 18)], ORANGE, INK)
    c.put(9, 11, INK)


CELLS = [face(WIDTH, HEIGHT, look, pictogram) for pictogram in (folder, door, None) for look in ("up", "hot", "down")]


def draw():
    return strip(WIDTH, HEIGHT, 9, CELLS)
