"""City markers: one generic marker and four size classes of building clusters.

Buildings are drawn in a simple oblique projection (front face, right side
face, roof), lit from the upper left, at four times the final resolution and
reduced with premultiplied alpha. A dark casing around the whole cluster
keeps it legible on every terrain, and fully transparent pixels carry the
casing colour so that linear filtering at the silhouette does not bleed
black or white fringes. Every cluster stays inside a circle of 0.47 cells
around the centre, so the marker never reaches into a neighbouring field.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

CELL = 256
SUPERSAMPLE = 4
CASING = (26, 32, 36)
CASING_WIDTH = 7

WALL = ((238, 230, 212), (188, 178, 158))
ROOF = ((186, 78, 56), (140, 56, 42))
BLOCK = ((214, 208, 196), (160, 154, 144))
GLASS = ((126, 168, 204), (78, 110, 150))
TOWER = ((232, 232, 228), (176, 176, 172))
SPIRE = ((96, 104, 114), (66, 72, 80))
WINDOW = (58, 74, 96)
LIT_WINDOW = (236, 232, 196)


class Canvas:
    """Collects coloured polygons in cell units (0..256, y down) for one cluster."""

    def __init__(self):
        self.shapes = []

    def polygon(self, points, colour):
        self.shapes.append((points, colour))

    def paint(self, reach):
        """Draws the cluster centred and scaled so that it ends `reach` cells from the middle.

        Returns the supersampled image; the casing added later adds its
        width on top of that reach.
        """
        points = np.array([p for shape, _ in self.shapes for p in shape], np.float64)
        centre = (points.min(0) + points.max(0)) / 2
        farthest = np.hypot(*(points - centre).T).max()
        scale = reach * CELL / farthest * SUPERSAMPLE
        size = CELL * SUPERSAMPLE
        image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        for shape, colour in self.shapes:
            placed = [tuple((np.array(p) - centre) * scale + size / 2) for p in shape]
            draw.polygon(placed, fill=colour + (255,))
        return image

    def windows(self, left, top, width, height, columns, rows, colour, slant=0.0):
        """A grid of window panes on a face, optionally sheared upward (side faces)."""
        if columns <= 0 or rows <= 0:
            return
        pane_w, pane_h = width / columns, height / rows
        for c in range(columns):
            for r in range(rows):
                x0 = left + c * pane_w + pane_w * 0.25
                x1 = left + (c + 1) * pane_w - pane_w * 0.25
                y0 = top + r * pane_h + pane_h * 0.25
                y1 = top + (r + 1) * pane_h - pane_h * 0.3
                rise0, rise1 = (x0 - left) * slant, (x1 - left) * slant
                self.polygon([(x0, y0 - rise0), (x1, y0 - rise1), (x1, y1 - rise1),
                              (x0, y1 - rise0)], colour)


def _box(canvas, x, base, width, depth, height, faces):
    """Front face, right side face and flat roof of a box standing on `base`."""
    front, side = faces
    d = depth * 0.5
    top = base - height
    canvas.polygon([(x + width, base), (x + width + d, base - d), (x + width + d, top - d),
                    (x + width, top)], side)
    canvas.polygon([(x, base), (x + width, base), (x + width, top), (x, top)], front)
    canvas.polygon([(x, top), (x + width, top), (x + width + d, top - d), (x + d, top - d)],
                   tuple(min(255, int(c * 1.08)) for c in front))


def house(canvas, x, base, width, depth, height):
    """A gabled house with its gable end to the front."""
    d = depth * 0.5
    top = base - height
    ridge = top - width * 0.55
    canvas.polygon([(x + width, base), (x + width + d, base - d), (x + width + d, top - d),
                    (x + width, top)], WALL[1])
    canvas.polygon([(x + width / 2, ridge), (x + width, top), (x + width + d, top - d),
                    (x + width / 2 + d, ridge - d)], ROOF[1])
    canvas.polygon([(x, base), (x + width, base), (x + width, top), (x + width / 2, ridge),
                    (x, top)], WALL[0])
    canvas.polygon([(x - 1.5, top + 1), (x + width / 2, ridge - 1.5), (x + width + 1.5, top + 1),
                    (x + width / 2, ridge + 5)], ROOF[0])
    door = width * 0.22
    canvas.polygon([(x + width / 2 - door / 2, base), (x + width / 2 + door / 2, base),
                    (x + width / 2 + door / 2, base - height * 0.5),
                    (x + width / 2 - door / 2, base - height * 0.5)], WINDOW)


def church(canvas, x, base, width, height):
    """A tower with a pointed spire."""
    d = width * 0.5
    _box(canvas, x, base, width, width, height, TOWER)
    top = base - height
    tip = (x + width / 2 + d / 2, top - d / 2 - width * 1.6)
    canvas.polygon([(x, top), (x + width, top), tip], SPIRE[0])
    canvas.polygon([(x + width, top), (x + width + d, top - d), tip], SPIRE[1])
    canvas.polygon([(x + width * 0.3, top - height * 0.1), (x + width * 0.7, top - height * 0.1),
                    (x + width * 0.7, top + height * 0.25), (x + width * 0.3, top + height * 0.25)],
                   WINDOW)


def block(canvas, x, base, width, depth, height, storeys, faces=BLOCK, lit=False):
    """A flat-roofed building with rows of windows on both visible faces."""
    _box(canvas, x, base, width, depth, height, faces)
    columns = max(1, int(round(width / 9)))
    pane = WINDOW if not lit else LIT_WINDOW
    canvas.windows(x + 2, base - height + 3, width - 4, height - 6, columns, storeys, pane)
    d = depth * 0.5
    canvas.windows(x + width + 1, base - height + 3 - 1, d - 2, height - 6,
                   max(1, int(round(d / 9))), storeys, pane, slant=1.0)


def tower(canvas, x, base, width, depth, height):
    """A glass high-rise with an antenna."""
    block(canvas, x, base, width, depth, height, max(3, int(height / 12)), GLASS, lit=True)
    d = depth * 0.5
    mid = x + width / 2 + d / 2
    top = base - height - d / 2
    canvas.polygon([(mid - 1.2, top), (mid + 1.2, top), (mid + 1.2, top - height * 0.12),
                    (mid - 1.2, top - height * 0.12)], SPIRE[0])


def finish(image):
    """Adds the dark casing, reduces to 256 pixels and returns RGBA bytes."""
    alpha = image.getchannel("A")
    casing = alpha.filter(ImageFilter.MaxFilter(2 * CASING_WIDTH * SUPERSAMPLE + 1))
    base = Image.new("RGBA", image.size, CASING + (0,))
    base.putalpha(casing)
    base.alpha_composite(image)
    small = base.resize((CELL, CELL), Image.LANCZOS)
    rgba = np.array(small)
    transparent = rgba[..., 3] == 0
    rgba[transparent, :3] = CASING
    return rgba


# Clusters in cell units, drawn back to front (farther rows first).
def village(canvas):
    house(canvas, 92, 132, 26, 24, 20)
    church(canvas, 124, 144, 20, 50)
    house(canvas, 150, 152, 30, 26, 22)
    house(canvas, 86, 170, 34, 28, 24)


def town(canvas):
    block(canvas, 112, 108, 36, 26, 40, 4)
    house(canvas, 70, 126, 28, 24, 22)
    church(canvas, 152, 126, 20, 58)
    house(canvas, 180, 142, 28, 24, 20)
    house(canvas, 100, 154, 32, 26, 24)
    house(canvas, 62, 174, 28, 24, 20)
    house(canvas, 140, 182, 34, 26, 24)


def city(canvas):
    block(canvas, 72, 100, 34, 26, 52, 5)
    tower(canvas, 112, 96, 30, 26, 78)
    block(canvas, 150, 108, 38, 26, 46, 4)
    block(canvas, 44, 146, 40, 28, 54, 5)
    block(canvas, 166, 156, 40, 28, 58, 5)
    house(canvas, 92, 170, 30, 26, 24)
    block(canvas, 124, 196, 40, 28, 44, 4)
    house(canvas, 58, 206, 30, 24, 22)


def metropolis(canvas):
    tower(canvas, 60, 96, 28, 24, 62)
    tower(canvas, 150, 84, 30, 26, 72)
    tower(canvas, 98, 116, 34, 28, 104)
    tower(canvas, 30, 150, 32, 26, 70)
    tower(canvas, 178, 140, 30, 26, 86)
    block(canvas, 72, 170, 40, 28, 56, 5)
    tower(canvas, 124, 168, 32, 26, 80)
    block(canvas, 50, 214, 38, 26, 40, 4)
    block(canvas, 160, 210, 40, 26, 44, 4)


def generic(canvas):
    block(canvas, 118, 112, 34, 26, 62, 6)
    house(canvas, 74, 146, 32, 26, 26)
    tower(canvas, 156, 150, 30, 24, 74)
    house(canvas, 100, 190, 36, 28, 28)


# Size classes with the reach of their cluster (in cells from the middle), so
# the clusters grow with the class; with the casing the largest stays within
# 0.47 cells, inside the field the marker stands on.
SIZE_CLASSES = [(village, 0.34), (town, 0.38), (city, 0.41), (metropolis, 0.43)]
MARKER = (generic, 0.41)


def render(cluster, reach):
    canvas = Canvas()
    cluster(canvas)
    return finish(canvas.paint(reach))


def build_marker():
    return render(*MARKER)


def build_size_markers():
    return np.concatenate([render(*size_class) for size_class in SIZE_CLASSES], axis=1)

