"""The printing window's picture (300 x 90): a printer feeding out a disc label sheet, on a
soft blue band."""

WIDTH, HEIGHT = 300, 90


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def draw():
    band_top, band_bottom = (215, 230, 250), (170, 195, 235)
    body, body_shade, slot = (235, 235, 240), (150, 155, 170), (60, 65, 80)
    sheet, label_inner, label_outer = (255, 255, 255), (255, 225, 120), (235, 120, 70)
    lamp = (80, 200, 110)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            colour = mix(band_top, band_bottom, y / (HEIGHT - 1))
            # The printer's body with a shaded front and its output slot.
            if 30 <= x < 170 and 30 <= y < 78:
                colour = body if y < 60 else body_shade
                if 45 <= x < 155 and 40 <= y < 44:
                    colour = slot
                if 150 <= x < 158 and 64 <= y < 70:
                    colour = lamp
            # The sheet coming out to the right, with a disc label printed on it.
            if 150 <= x < 280 and 20 <= y < 52:
                colour = sheet
                d2 = (x - 245) ** 2 + (y - 36) ** 2
                if d2 <= 14 * 14:
                    colour = mix(label_inner, label_outer, (d2 ** 0.5) / 14)
                if d2 <= 4 * 4:
                    colour = sheet
            # Dots of progress under the sheet.
            if 190 <= x < 280 and 64 <= y < 70 and (x - 190) % 12 < 6:
                colour = mix(label_outer, band_bottom, (x - 190) / 90)
            row.append(colour)
        rows.append(row)
    return WIDTH, HEIGHT, rows
