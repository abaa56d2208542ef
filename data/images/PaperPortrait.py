"""The portrait picture of the printer settings (48 x 48): an upright sheet with a disc label
and lines of text, a folded corner at the top right."""

WIDTH, HEIGHT = 48, 48


def sheet(width, height, landscape):
    back, paper, edge, fold = (240, 240, 240), (255, 255, 255), (90, 90, 110), (200, 200, 215)
    disc, hole, text = (235, 120, 70), (255, 255, 255), (120, 130, 160)
    w, h = (36, 26) if landscape else (26, 36)
    left, top = (width - w) // 2, (height - h) // 2
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = back
            u, v = x - left, y - top
            if 0 <= u < w and 0 <= v < h:
                colour = paper
                if u == 0 or v == 0 or u == w - 1 or v == h - 1:
                    colour = edge
                if u > w - 8 and v < 8 and (w - u) + v <= 8:
                    colour = fold if (w - u) + v < 8 else edge
                cx, cy, r = (11, 11, 7) if landscape else (13, 12, 8)
                d2 = (u - cx) ** 2 + (v - cy) ** 2
                if d2 <= r * r:
                    colour = disc
                if d2 <= 4:
                    colour = hole
                lines_from = (21, 8) if landscape else (4, 24)
                if landscape and u >= lines_from[0] and u < w - 3 and v >= 12 and v % 4 == 0 and v < h - 3:
                    colour = text
                if not landscape and v >= lines_from[1] and v < h - 3 and 4 <= u < w - 4 and v % 4 == 0:
                    colour = text
            row.append(colour)
        rows.append(row)
    return rows


def draw():
    return WIDTH, HEIGHT, sheet(WIDTH, HEIGHT, False)
