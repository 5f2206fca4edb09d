"""The tracks' textures, drawn from seeded noise: road surfaces, ground tiles, the props atlas and the foliage.

Every function returns rows of (r, g, b, a) floats in 0..1, the top row first; author-textures writes them. The noise
is a tileable value noise on an integer hash, so each texture is the same bytes every run and repeats seamlessly.
"""

import math

# The grounds drawn as a road (u across the road, v along it) and as a tile (the verges and the terrain).
ROAD_GROUNDS = ("Asphalt", "Gravel", "Mud", "Snow", "Ice")
TILE_GROUNDS = ("Grass", "Gravel", "Mud", "Snow", "Ice", "Rock", "Concrete")

ROAD_SIZE = 128
TILE_SIZE = 128
ATLAS_SIZE = 256
ATLAS_CELL = 64
# The atlas's cells, left to right and top to bottom in rows of four; the banners fill the last row of cells, one
# strip of 256 x 16 each.
ATLAS_CELLS = ("Bark", "BirchBark", "Rock", "Wood", "Metal", "Straw", "Tyre", "Ribs", "Wall", "Roof", "Concrete",
               "Plain")
BANNERS = ("VOLTRA", "KESTREL OIL", "BRAMBLE TYRES", "NORDLINE")
BANNER_COLOURS = (((0.85, 0.12, 0.1), (1, 1, 1)), ((0.1, 0.2, 0.55), (1, 0.8, 0.1)),
                  ((0.1, 0.1, 0.1), (0.95, 0.55, 0.1)), ((1, 1, 1), (0.1, 0.45, 0.25)))
FOLIAGE_SIZE = 128


def hash2(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, period, seed):
    """Noise in 0..1 at lattice coordinates, repeating every `period` lattice steps."""
    xi, yi = math.floor(x), math.floor(y)
    fx, fy = x - xi, y - yi
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x0, x1, y0, y1 = xi % period, (xi + 1) % period, yi % period, (yi + 1) % period
    top = hash2(x0, y0, seed) + (hash2(x1, y0, seed) - hash2(x0, y0, seed)) * fx
    bottom = hash2(x0, y1, seed) + (hash2(x1, y1, seed) - hash2(x0, y1, seed)) * fx
    return top + (bottom - top) * fy


def fbm(u, v, base, octaves, seed):
    """Fractal noise in 0..1 over a tile (u, v in 0..1) that repeats at its edges."""
    total, weight, norm = 0.0, 1.0, 0.0
    for octave in range(octaves):
        cells = base << octave
        total += weight * value_noise(u * cells, v * cells, cells, seed + octave)
        norm += weight
        weight *= 0.5
    return total / norm


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def scaled(colour, factor):
    return tuple(c * factor for c in colour)


def band(x, centre, half):
    """1 at the centre of a band across, falling smoothly to 0 at its edges."""
    d = abs(x - centre) / half
    return 0.0 if d >= 1 else 0.5 + 0.5 * math.cos(math.pi * d)


def image(size_x, size_y, pixel):
    return [[pixel(x / size_x, y / size_y, x, y) for x in range(size_x)] for y in range(size_y)]


def ragged_alpha(u, v, seed):
    """The road's edges fray into the verge: cut out where noise beats the distance to the edge."""
    edge = min(u, 1 - u)
    if edge > 0.08:
        return 1.0
    n = fbm(u, v, 16, 2, seed)
    return 1.0 if edge / 0.08 > n * 0.9 else 0.0


def wheel_tracks(u):
    """How far a point across the road lies on the worn racing line: a pair of tyre tracks either side of it."""
    return max(band(u, 0.33, 0.07), band(u, 0.67, 0.07))


def road(ground):
    seed = ROAD_GROUNDS.index(ground) * 101 + 7

    def asphalt(u, v, x, y):
        grain = fbm(u, v, 32, 2, seed) - 0.5
        patch = fbm(u, v, 3, 2, seed + 11)
        base = 0.31 + grain * 0.09 + (0.05 if patch > 0.62 else 0.0) - (0.04 if patch < 0.3 else 0.0)
        base -= wheel_tracks(u) * 0.03
        colour = (base, base, base * 1.04)
        wear = fbm(u, v, 8, 2, seed + 23)
        line = max(band(u, 0.06, 0.012), band(u, 0.94, 0.012), band(u, 0.5, 0.008) * (v % 0.5 < 0.25))
        if line > 0.3 and wear > 0.35:
            colour = mix(colour, (0.86, 0.86, 0.82), min(1.0, (wear - 0.35) * 3))
        return colour + (1.0,)

    def gravel(u, v, x, y):
        stones = hash2(x, y, seed)
        tone = fbm(u, v, 8, 3, seed + 3)
        colour = mix((0.43, 0.38, 0.31), (0.6, 0.55, 0.46), tone)
        worn = wheel_tracks(u)
        speckle = (stones - 0.5) * 0.22 * (1 - 0.6 * worn)
        colour = scaled(colour, 1 + speckle - 0.08 * worn)
        return colour + (ragged_alpha(u, v, seed),)

    def mud(u, v, x, y):
        tone = fbm(u, v, 6, 3, seed + 5)
        colour = mix((0.24, 0.17, 0.11), (0.4, 0.31, 0.2), tone)
        ruts = wheel_tracks(u)
        ridge = max(band(u, 0.24, 0.025), band(u, 0.42, 0.025), band(u, 0.58, 0.025), band(u, 0.76, 0.025))
        colour = scaled(colour, 1 - 0.35 * ruts + 0.18 * ridge + (hash2(x, y, seed) - 0.5) * 0.08)
        if fbm(u, v, 4, 2, seed + 9) > 0.64:
            colour = mix(colour, (0.2, 0.19, 0.18), 0.6)
        return colour + (ragged_alpha(u, v, seed),)

    def snow(u, v, x, y):
        tone = fbm(u, v, 8, 3, seed + 2)
        colour = mix((0.82, 0.85, 0.9), (0.96, 0.97, 0.99), tone)
        packed = wheel_tracks(u)
        tread = 0.04 * packed * (1 if (y // 3) % 2 else -1)
        colour = scaled(colour, 1 - 0.14 * packed + tread)
        colour = (colour[0] * (1 - 0.05 * packed), colour[1], colour[2])
        return colour + (ragged_alpha(u, v, seed),)

    def ice(u, v, x, y):
        tone = fbm(u, v, 4, 3, seed + 4)
        colour = mix((0.55, 0.66, 0.76), (0.78, 0.86, 0.92), tone)
        crack = abs(fbm(u, v, 6, 3, seed + 17) - 0.5)
        if crack < 0.018:
            colour = mix(colour, (0.95, 0.97, 1.0), 1 - crack / 0.018)
        colour = scaled(colour, 1 - 0.1 * wheel_tracks(u))
        return colour + (ragged_alpha(u, v, seed),)

    draw = {"Asphalt": asphalt, "Gravel": gravel, "Mud": mud, "Snow": snow, "Ice": ice}[ground]
    return image(ROAD_SIZE, ROAD_SIZE, draw)


def tile(ground):
    seed = TILE_GROUNDS.index(ground) * 211 + 31

    def grass(u, v, x, y):
        tone = fbm(u, v, 4, 4, seed)
        colour = mix((0.22, 0.34, 0.13), (0.42, 0.5, 0.22), tone)
        blade = hash2(x, y, seed) - 0.5
        if fbm(u, v, 3, 2, seed + 5) > 0.66:
            colour = mix(colour, (0.5, 0.45, 0.26), 0.5)
        return scaled(colour, 1 + blade * 0.25) + (1.0,)

    def gravel(u, v, x, y):
        colour = mix((0.45, 0.4, 0.33), (0.62, 0.57, 0.48), fbm(u, v, 8, 3, seed))
        return scaled(colour, 1 + (hash2(x, y, seed) - 0.5) * 0.3) + (1.0,)

    def mud(u, v, x, y):
        colour = mix((0.22, 0.16, 0.1), (0.42, 0.33, 0.21), fbm(u, v, 4, 4, seed))
        if fbm(u, v, 2, 3, seed + 8) > 0.62:
            colour = mix(colour, (0.24, 0.24, 0.24), 0.5)
        return scaled(colour, 1 + (hash2(x, y, seed) - 0.5) * 0.1) + (1.0,)

    def snow(u, v, x, y):
        colour = mix((0.8, 0.84, 0.9), (0.97, 0.98, 1.0), fbm(u, v, 4, 4, seed))
        sparkle = 0.06 if hash2(x, y, seed) > 0.97 else 0.0
        return tuple(min(1.0, c + sparkle) for c in colour) + (1.0,)

    def ice(u, v, x, y):
        colour = mix((0.6, 0.7, 0.8), (0.82, 0.88, 0.94), fbm(u, v, 3, 3, seed))
        crack = abs(fbm(u, v, 4, 3, seed + 3) - 0.5)
        if crack < 0.015:
            colour = mix(colour, (1.0, 1.0, 1.0), 0.7)
        return colour + (1.0,)

    def rock(u, v, x, y):
        tone = fbm(u, v, 4, 4, seed)
        colour = mix((0.33, 0.32, 0.3), (0.58, 0.56, 0.52), tone)
        crack = abs(fbm(u, v, 5, 2, seed + 4) - 0.5)
        if crack < 0.02:
            colour = scaled(colour, 0.6)
        if fbm(u, v, 6, 2, seed + 9) > 0.7:
            colour = mix(colour, (0.45, 0.5, 0.3), 0.4)
        return colour + (1.0,)

    def concrete(u, v, x, y):
        colour = mix((0.47, 0.47, 0.46), (0.6, 0.6, 0.58), fbm(u, v, 8, 3, seed))
        if x % 64 == 0 or y % 64 == 0:
            colour = scaled(colour, 0.7)
        return scaled(colour, 1 + (hash2(x, y, seed) - 0.5) * 0.08) + (1.0,)

    draw = {"Grass": grass, "Gravel": gravel, "Mud": mud, "Snow": snow, "Ice": ice, "Rock": rock,
            "Concrete": concrete}[ground]
    return image(TILE_SIZE, TILE_SIZE, draw)


def atlas_cell(kind, u, v, x, y):
    """One cell of the props atlas at (u, v) in 0..1 across it."""
    seed = ATLAS_CELLS.index(kind) * 57 + 3
    grain = fbm(u, v, 8, 2, seed)
    if kind == "Bark":
        streak = fbm(u * 0.25, v, 16, 2, seed + 1)
        return mix((0.22, 0.15, 0.09), (0.42, 0.3, 0.19), streak * 0.7 + grain * 0.3)
    if kind == "BirchBark":
        dash = fbm(u, v * 0.2, 4, 2, seed + 2) > 0.68
        return (0.12, 0.11, 0.1) if dash else scaled((0.9, 0.89, 0.85), 0.9 + 0.1 * grain)
    if kind == "Rock":
        return mix((0.38, 0.37, 0.35), (0.66, 0.64, 0.6), fbm(u, v, 4, 3, seed))
    if kind == "Wood":
        plank = 0.85 if (y % 16) < 1 else 1.0
        return scaled(mix((0.45, 0.32, 0.2), (0.62, 0.46, 0.3), fbm(u * 0.2, v, 8, 2, seed)), plank)
    if kind == "Metal":
        return scaled((0.75, 0.77, 0.8), 0.85 + 0.15 * fbm(u * 0.1, v, 16, 2, seed))
    if kind == "Straw":
        hatch = hash2(x // 2, y, seed)
        return scaled((0.86, 0.74, 0.4), 0.8 + 0.3 * hatch)
    if kind == "Tyre":
        tread = 1.0 if (x // 4 + y // 4) % 2 else 0.7
        return scaled((0.12, 0.12, 0.13), tread + 0.3 * grain)
    if kind == "Ribs":
        return scaled((0.95, 0.95, 0.95), 0.8 + 0.2 * (0.5 + 0.5 * math.cos(u * math.pi * 16)))
    if kind == "Wall":
        window = (x % 16) in range(4, 12) and (y % 16) in range(4, 12)
        return (0.2, 0.25, 0.3) if window else scaled((0.8, 0.76, 0.7), 0.9 + 0.1 * grain)
    if kind == "Roof":
        return scaled((0.45, 0.2, 0.16), 0.8 + 0.2 * (1.0 if y % 8 else 0.6))
    if kind == "Concrete":
        return mix((0.55, 0.55, 0.53), (0.7, 0.7, 0.68), grain)
    return scaled((1.0, 1.0, 1.0), 0.93 + 0.07 * grain)


# A 5 x 7 pixel font for the banners' names, one string of rows per letter.
FONT = {
    "A": ("01110", "10001", "10001", "11111", "10001", "10001", "10001"),
    "B": ("11110", "10001", "10001", "11110", "10001", "10001", "11110"),
    "D": ("11110", "10001", "10001", "10001", "10001", "10001", "11110"),
    "E": ("11111", "10000", "10000", "11110", "10000", "10000", "11111"),
    "I": ("01110", "00100", "00100", "00100", "00100", "00100", "01110"),
    "K": ("10001", "10010", "10100", "11000", "10100", "10010", "10001"),
    "L": ("10000", "10000", "10000", "10000", "10000", "10000", "11111"),
    "M": ("10001", "11011", "10101", "10101", "10001", "10001", "10001"),
    "N": ("10001", "11001", "10101", "10011", "10001", "10001", "10001"),
    "O": ("01110", "10001", "10001", "10001", "10001", "10001", "01110"),
    "R": ("11110", "10001", "10001", "11110", "10100", "10010", "10001"),
    "S": ("01111", "10000", "10000", "01110", "00001", "00001", "11110"),
    "T": ("11111", "00100", "00100", "00100", "00100", "00100", "00100"),
    "V": ("10001", "10001", "10001", "10001", "10001", "01010", "00100"),
    "Y": ("10001", "10001", "01010", "00100", "00100", "00100", "00100"),
    " ": ("00000",) * 7,
}


def banner_pixel(index, x, y):
    """A banner strip of 256 x 16: its name in the middle, in its letter colour on its ground colour."""
    ground, letters = BANNER_COLOURS[index]
    name = BANNERS[index]
    advance = 12
    left = (ATLAS_SIZE - advance * len(name)) // 2
    column = x - left
    if 0 <= column < advance * len(name) and 1 <= y < 15:
        glyph = FONT[name[column // advance]]
        gx, gy = (column % advance) // 2, (y - 1) // 2
        if gx < 5 and glyph[gy][gx] == "1":
            return letters
    return ground


def props_atlas():
    banner_top = ATLAS_SIZE - ATLAS_CELL

    def draw(u, v, x, y):
        if y >= banner_top:
            index = (y - banner_top) // 16
            return banner_pixel(index, x, (y - banner_top) % 16) + (1.0,)
        cell = (y // ATLAS_CELL) * (ATLAS_SIZE // ATLAS_CELL) + x // ATLAS_CELL
        cu, cv = (x % ATLAS_CELL) / ATLAS_CELL, (y % ATLAS_CELL) / ATLAS_CELL
        return atlas_cell(ATLAS_CELLS[cell], cu, cv, x, y) + (1.0,)

    return image(ATLAS_SIZE, ATLAS_SIZE, draw)


def atlas_rect(kind):
    """The atlas cell of a kind as (u0, v0, u1, v1) in texture coordinates (v from the bottom), inset half a texel."""
    cell = ATLAS_CELLS.index(kind)
    per_row = ATLAS_SIZE // ATLAS_CELL
    x0, y0 = (cell % per_row) * ATLAS_CELL, (cell // per_row) * ATLAS_CELL
    inset = 1.0
    return ((x0 + inset) / ATLAS_SIZE, 1 - (y0 + ATLAS_CELL - inset) / ATLAS_SIZE,
            (x0 + ATLAS_CELL - inset) / ATLAS_SIZE, 1 - (y0 + inset) / ATLAS_SIZE)


def banner_rect(index):
    y0 = ATLAS_SIZE - ATLAS_CELL + 16 * index
    return (0.5 / ATLAS_SIZE, 1 - (y0 + 15.5) / ATLAS_SIZE, 1 - 0.5 / ATLAS_SIZE, 1 - (y0 + 0.5) / ATLAS_SIZE)


def foliage():
    """Left half: a conifer's layered branch with needle fringes; right half: a birch's leaf cluster. Cut-outs
    where the alpha is 0."""
    half = FOLIAGE_SIZE // 2

    def draw(u, v, x, y):
        if x < half:
            bu, bv = x / half, y / FOLIAGE_SIZE
            # Downward-pointing fringes of needles, wider towards the bottom of each tier.
            tier = (bv * 3) % 1.0
            width = 0.15 + 0.35 * tier
            fringe = hash2(x, y // 2, 5) * 0.1
            inside = abs(bu - 0.5) < width - fringe
            tone = fbm(u, v, 8, 2, 41)
            return mix((0.06, 0.2, 0.09), (0.15, 0.34, 0.14), tone) + (1.0 if inside else 0.0,)
        cover = fbm(u, v, 12, 2, 61) * 0.7 + 0.3 * (1 - math.hypot(x / half - 1.5, y / FOLIAGE_SIZE - 0.5) * 2)
        tone = fbm(u, v, 16, 2, 67)
        colour = mix((0.25, 0.45, 0.13), (0.55, 0.68, 0.25), tone)
        return colour + (1.0 if cover > 0.45 else 0.0,)

    return image(FOLIAGE_SIZE, FOLIAGE_SIZE, draw)


def foliage_rect(kind):
    """The half of the foliage texture a kind uses, as (u0, v0, u1, v1)."""
    return (0.0, 0.0, 0.5, 1.0) if kind == "Conifer" else (0.5, 0.0, 1.0, 1.0)
