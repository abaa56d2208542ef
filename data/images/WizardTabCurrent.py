"""The tab of the page shown (2 cells of 120 x 26 in one row): at rest, the mouse over it."""

from GlyphCanvas import mix, strip
from WizardButtonFaces import LOOKS, face

WIDTH, HEIGHT = 120, 26
LOOKS["current hot"] = tuple(mix(colour, (255, 230, 170), 0.35) for colour in LOOKS["current"])
CELLS = [face(WIDTH, HEIGHT, look) for look in ("current", "current hot")]


def draw():
    return strip(WIDTH, HEIGHT, 2, CELLS)
