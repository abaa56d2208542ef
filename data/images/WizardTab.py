"""The wizard frame's navigation tabs (3 cells of 120 x 26 in one row): up, hot, down."""

from GlyphCanvas import strip
from WizardButtonFaces import face

WIDTH, HEIGHT = 120, 26
CELLS = [face(WIDTH, HEIGHT, look) for look in ("up", "hot", "down")]


def draw():
    return strip(WIDTH, HEIGHT, 3, CELLS)
