"""A track's surroundings as a height field: hills and banks rising away from the road, never above it.

The field is a grid of heights every CELL metres over the layout's box and a wide margin, in the track's own space.
Each cell is two triangles split along the same diagonal as the game splits it (corner (0, 0) to (1, 1)), so a
height read here is the height the game draws. Within REACH of the racing line every height lies below the lowest
road point near it, so no triangle can rise through the road or its verges; further out the ground blends into the
track's hills.
"""

import math

from track_textures import hash2

CELL = 16.0
MARGIN = 640.0
# How far the ground beside the road keeps below it: the verge's edge plus a diagonal of a cell and a half.
REACH_BEYOND_VERGE = CELL * 1.5
# Metres below the lowest nearby road point the ground keeps.
ROAD_CLEARANCE = 0.4
# Over this many metres past REACH the hills rise to their full height.
RISE = 90.0
# The road is sampled this finely, and each sample marks the grid within STAMP metres.
SAMPLE_STEP = 4.0
STAMP = 200.0


def noise(x, z, scale, seed):
    """Smooth value noise in 0..1 over the plane, features about `scale` metres across."""
    gx, gz = x / scale, z / scale
    xi, zi = math.floor(gx), math.floor(gz)
    fx, fz = gx - xi, gz - zi
    fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a, b = hash2(xi, zi, seed), hash2(xi + 1, zi, seed)
    c, d = hash2(xi, zi + 1, seed), hash2(xi + 1, zi + 1, seed)
    return a + (b - a) * fx + (c + (d - c) * fx - a - (b - a) * fx) * fz


def hills(x, z, seed):
    return 0.6 * noise(x, z, 260.0, seed) + 0.3 * noise(x, z, 110.0, seed + 1) + 0.1 * noise(x, z, 45.0, seed + 2)


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


class HeightField:
    def __init__(self, origin, columns, rows, heights):
        self.origin = origin
        self.columns = columns
        self.rows = rows
        self.heights = heights

    def at(self, x, z):
        """The drawn height at a point, on the cell's triangles; the nearest edge's outside the field."""
        gx = min(max((x - self.origin[0]) / CELL, 0.0), self.columns - 1.000001)
        gz = min(max((z - self.origin[1]) / CELL, 0.0), self.rows - 1.000001)
        i, j = int(gx), int(gz)
        fx, fz = gx - i, gz - j
        h = lambda a, b: self.heights[(j + b) * self.columns + i + a]
        if fx >= fz:
            return h(0, 0) + (h(1, 0) - h(0, 0)) * fx + (h(1, 1) - h(1, 0)) * fz
        return h(0, 0) + (h(1, 1) - h(0, 1)) * fx + (h(0, 1) - h(0, 0)) * fz


def build(layout, samples, shape):
    """The field around the sampled racing line. `shape`: amplitude (m), seed, and optionally a basin: the side of
    a line through the layout's centre that sinks to `depth` (the harbour, the lake)."""
    reach = layout.width / 2 + layout.verge_width + REACH_BEYOND_VERGE
    xs = [p[0] for p in samples]
    zs = [p[2] for p in samples]
    origin = (math.floor((min(xs) - MARGIN) / CELL) * CELL, math.floor((min(zs) - MARGIN) / CELL) * CELL)
    columns = int(math.ceil((max(xs) + MARGIN - origin[0]) / CELL)) + 1
    rows = int(math.ceil((max(zs) + MARGIN - origin[1]) / CELL)) + 1
    count = columns * rows
    nearest = [math.inf] * count
    nearest_y = [0.0] * count
    lowest = [math.inf] * count
    span = int(STAMP / CELL) + 1
    for p in samples:
        ci = int((p[0] - origin[0]) / CELL)
        cj = int((p[2] - origin[1]) / CELL)
        for j in range(max(0, cj - span), min(rows, cj + span + 2)):
            vz = origin[1] + j * CELL
            for i in range(max(0, ci - span), min(columns, ci + span + 2)):
                vx = origin[0] + i * CELL
                d = math.hypot(vx - p[0], vz - p[2])
                k = j * columns + i
                if d < nearest[k]:
                    nearest[k] = d
                    nearest_y[k] = p[1]
                if d < reach and p[1] < lowest[k]:
                    lowest[k] = p[1]
    mean_y = sum(p[1] for p in samples) / len(samples)
    base = [nearest_y[k] if nearest[k] < math.inf else mean_y for k in range(count)]
    base = blur(blur(base, columns, rows), columns, rows)
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    heights = []
    for j in range(rows):
        for i in range(columns):
            k = j * columns + i
            x, z = origin[0] + i * CELL, origin[1] + j * CELL
            d = min(nearest[k], STAMP)
            rise = smoothstep(reach, reach + RISE, d)
            lift = shape["amplitude"] * (hills(x, z, shape["seed"]) - 0.2) + shape.get("bank", 0.0)
            h = base[k] - ROAD_CLEARANCE + rise * lift
            basin = shape.get("basin")
            if basin:
                side = (x - cx) * basin["normal"][0] + (z - cz) * basin["normal"][1] - basin["offset"]
                h = h + (basin["depth"] - h) * smoothstep(0.0, 40.0, side) * rise
            if nearest[k] < reach:
                h = min(h, lowest[k] - ROAD_CLEARANCE)
            heights.append(round(h, 2))
    return HeightField(origin, columns, rows, heights)


def blur(values, columns, rows):
    out = list(values)
    for j in range(rows):
        for i in range(columns):
            total, n = 0.0, 0
            for dj in (-1, 0, 1):
                for di in (-1, 0, 1):
                    a, b = i + di, j + dj
                    if 0 <= a < columns and 0 <= b < rows:
                        total += values[b * columns + a]
                        n += 1
            out[j * columns + i] = total / n
    return out


def check_below_road(name, field, samples, half_width):
    """Every point across the road and its verges lies above the ground."""
    for k in range(len(samples)):
        p = samples[k]
        q = samples[k + 1] if k + 1 < len(samples) else samples[k - 1]
        dx, dz = q[0] - p[0], q[2] - p[2]
        n = math.hypot(dx, dz) or 1.0
        rx, rz = dz / n, -dx / n
        for offset in (-half_width, -half_width / 2, 0.0, half_width / 2, half_width):
            x, z = p[0] + rx * offset, p[2] + rz * offset
            ground = field.at(x, z)
            if ground > p[1] - 0.1:
                raise SystemExit(f"{name}: the terrain rises to {ground:.2f} m through the road at "
                                 f"({x:.0f}, {z:.0f}), {p[1]:.2f} m high")
