"""The wizard pages' navigation buttons (12 cells of 70 x 40 in one row): next (a
green arrow right), back (a blue arrow left) and finish (an orange tick), each up,
hot, down and disabled; the caption goes right of the pictogram."""

from GlyphCanvas import BLUE, GREEN, ORANGE, strip
from WizardButtonFaces import arrow, check, face

WIDTH, HEIGHT = 70, 40
LOOKS = ("up", "hot", "down", "disabled")
CELLS = [face(WIDTH, HEIGHT, look, pictogram)
         for pictogram in (arrow(True, GREEN), arrow(False, BLUE), check(ORANGE)) for look in LOOKS]


def draw():
    return strip(WIDTH, HEIGHT, 12, CELLS)
