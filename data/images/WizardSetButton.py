"""The paper page's two wizard buttons (4 cells of 144 x 40 in one row): the label
wizard (a disc) at rest and disabled, the matching-set wizard (two discs of one
design) at rest and disabled."""

from GlyphCanvas import INK, PINK, SKY, WHITE, strip
from WizardButtonFaces import disc, face

WIDTH, HEIGHT = 144, 40


def pair(c):
    for cx, colour in ((7, SKY), (13, PINK)):
        c.disc(cx, 10, 6.5, colour)
        c.arc(cx, 10, 6.3, 1.0, INK)
        c.disc(cx, 10, 1.8, WHITE)


CELLS = [face(WIDTH, HEIGHT, look, pictogram)
         for pictogram in (disc(SKY), pair) for look in ("up", "disabled")]


def draw():
    return strip(WIDTH, HEIGHT, 4, CELLS)
