"""The wizard's logo in its status bar (96 x 18): a disc label with a guiding star
and three dots leading away from it."""

from GlyphCanvas import BLUE, INK, SKY, WHITE, YELLOW, Canvas, mix

WIDTH, HEIGHT = 96, 18
BACKGROUND = (238, 238, 238)


def draw():
    c = Canvas(WIDTH, HEIGHT, BACKGROUND)
    for x in range(WIDTH):
        c.fill(x, 0, x, HEIGHT - 1, mix(BACKGROUND, SKY, max(0.0, 1 - x / WIDTH) * 0.5))
    c.disc(9, 9, 7.5, SKY)
    c.arc(9, 9, 7.3, 1.0, BLUE)
    c.disc(9, 9, 2.2, WHITE)
    c.polygon([(20, 2), (22, 7), (27, 7), (23, 10), (25, 15), (20, 12), (15, 15), (17, 10), (13, 7), (18, 7)],
              YELLOW, INK)
    for i, x in enumerate((34, 44, 54)):
        c.disc(x, 9, 2.5 - i * 0.5, mix(BLUE, BACKGROUND, i * 0.3))
    for x in range(62, 92, 6):
        c.fill(x, 8, x + 3, 9, mix(BLUE, BACKGROUND, 0.6))
    return c.draw()
