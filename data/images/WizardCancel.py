"""The wizard's cancel button (3 cells of 92 x 26 in one row): up, hot, down."""

from GlyphCanvas import strip
from WizardButtonFaces import face

WIDTH, HEIGHT = 92, 26
CELLS = [face(WIDTH, HEIGHT, look) for look in ("up", "hot", "down")]


def draw():
    return strip(WIDTH, HEIGHT, 3, CELLS)
