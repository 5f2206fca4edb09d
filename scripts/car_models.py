"""Low-poly car models made from a few numbers: a body lofted through cross-sections along the car, its glass, its
lamps and its wheels, flat-shaded with per-vertex colours and a livery laid out for scripts/author-car-textures.

Axes as the game has them: x to the right, y up, z forward; triangles wind clockwise seen from the front. Every
body spans z from -HALF_LENGTH to +HALF_LENGTH exactly: the car's nose point is taken from the body's bounds, so the
length stays that of the shared collider and races place the cars as before.
"""

import math

HALF_LENGTH = 2.1
WHEEL_RADIUS = 0.35
WHEEL_WIDTH = 0.24
SILL = 0.28

WHITE = (1.0, 1.0, 1.0, 1.0)
TRIM = (0.07, 0.07, 0.08, 1.0)
UNDER = (0.05, 0.05, 0.05, 1.0)
VENT = (0.12, 0.12, 0.13, 1.0)
TYRE = (0.09, 0.09, 0.1, 1.0)
HUB = (0.2, 0.2, 0.22, 1.0)
# The lamps' vertex colours are the lights shader's mask: red the front lamps, green the stop lamps.
FRONT_LAMP = (1.0, 0.0, 0.0, 1.0)
STOP_LAMP = (0.0, 1.0, 0.0, 1.0)

# The livery's side band takes v in [0, SIDE_V]; the tops take the rest.
SIDE_V = 0.6


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalized(a):
    length = math.sqrt(dot(a, a)) or 1.0
    return (a[0] / length, a[1] / length, a[2] / length)


def livery_uv(point, normal):
    """A planar projection: the sides along the car (each read from the viewer's left to right), the tops across."""
    x, y, z = point
    if normal[1] > 0.6:
        return ((z + HALF_LENGTH) / (2 * HALF_LENGTH), SIDE_V + (1 - SIDE_V) * min(max((x + 1.0) / 2.0, 0.0), 1.0))
    v = SIDE_V * min(max((y - 0.2) / 1.3, 0.0), 1.0)
    if abs(normal[2]) > 0.8:
        return (0.5 + x / 2.2, v)
    if normal[0] >= 0:
        return ((z + HALF_LENGTH) / (2 * HALF_LENGTH), v)
    return ((HALF_LENGTH - z) / (2 * HALF_LENGTH), v)


class Mesh:
    """Flat-shaded triangles: every face has vertices of its own, so each keeps its normal and colour."""

    def __init__(self, textured=False):
        self.vertices, self.normals, self.colors, self.uv, self.triangles = [], [], [], [], []
        self.textured = textured

    def polygon(self, points, color, outward):
        """A convex planar polygon, wound to face the outward direction."""
        if len(points) < 3:
            return
        normal = normalized(cross(sub(points[1], points[0]), sub(points[2], points[0])))
        if dot(normal, outward) < 0:
            points = list(reversed(points))
            normal = (-normal[0], -normal[1], -normal[2])
        first = len(self.vertices)
        for point in points:
            self.vertices.append([round(c, 4) for c in point])
            self.normals.append([round(c, 4) for c in normal])
            self.colors.append(list(color))
            if self.textured:
                self.uv.append([round(c, 4) for c in livery_uv(point, normal)])
        for i in range(1, len(points) - 1):
            self.triangles += [first, first + i, first + i + 1]

    def box(self, low, high, color):
        (x0, y0, z0), (x1, y1, z1) = low, high
        faces = [
            ([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0)),
            ([(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)], (-1, 0, 0)),
            ([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0)),
            ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0)),
            ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1)),
            ([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], (0, 0, -1)),
        ]
        for points, outward in faces:
            self.polygon(points, color, outward)

    def mirrored_box(self, low, high, color):
        """The box and its twin on the other side of the car."""
        self.box(low, high, color)
        self.box((-high[0], low[1], low[2]), (-low[0], high[1], high[2]), color)

    def disc(self, center, radius, sides, color, outward, axis="z"):
        """A flat polygon facing along x or z."""
        points = []
        for i in range(sides):
            angle = 2 * math.pi * (i + 0.5) / sides
            a, b = radius * math.cos(angle), radius * math.sin(angle)
            if axis == "z":
                points.append((center[0] + a, center[1] + b, center[2]))
            else:
                points.append((center[0], center[1] + b, center[2] + a))
        self.polygon(points, color, outward)

    def to_json(self):
        data = {"vertices": self.vertices, "normals": self.normals, "colors": self.colors}
        if self.textured:
            data["uv"] = self.uv
        data["triangles"] = self.triangles
        return data


def section(station, shape):
    """The closed cross-section at one station, from the left sill round over the roof to the right sill."""
    z, shoulder, top, top_half = station
    wb, ws = shape["sill_half"], shape["shoulder_half"]
    return [(-wb, SILL, z), (-ws, shoulder, z), (-top_half, top, z), (top_half, top, z), (ws, shoulder, z),
            (wb, SILL, z)]


def is_cabin(station):
    return station[2] - station[1] > 0.2


def loft(body, glass, stations, shape):
    """The panels between neighbouring sections; windows where the cabin stands, the caps at both ends."""
    center_y = 0.7
    for a, b in zip(stations, stations[1:]):
        ring_a, ring_b = section(a, shape), section(b, shape)
        for i in range(len(ring_a)):
            j = (i + 1) % len(ring_a)
            quad = [ring_a[i], ring_a[j], ring_b[j], ring_b[i]]
            mid = [sum(p[k] for p in quad) / 4 for k in range(3)]
            outward = (mid[0], mid[1] - center_y, 0.0)
            if i == len(ring_a) - 1:
                body.polygon(quad, UNDER, (0, -1, 0))
            elif i in (1, 3) and is_cabin(a) and is_cabin(b):
                glass.polygon(quad, shape["glass"], outward)
            elif i == 2 and is_cabin(a) != is_cabin(b):
                glass.polygon(quad, shape["glass"], (0, 1, math.copysign(1, mid[2])))
            else:
                body.polygon(quad, WHITE, outward)
    for station, sign in ((stations[0], -1), (stations[-1], 1)):
        body.polygon(section(station, shape), WHITE, (0, 0, sign))


def bumpers(body, shape):
    half = shape["sill_half"] + 0.02
    for sign in (-1, 1):
        z_out = sign * HALF_LENGTH
        z_in = sign * (HALF_LENGTH - 0.22)
        body.box((-half, SILL - 0.03, min(z_in, z_out)), (half, SILL + 0.17, max(z_in, z_out)), TRIM)
    # The grille between the front lamps.
    body.polygon([(-0.35, 0.5, HALF_LENGTH), (0.35, 0.5, HALF_LENGTH), (0.35, 0.62, HALF_LENGTH),
                  (-0.35, 0.62, HALF_LENGTH)], TRIM, (0, 0, 1))


def arches(body, shape):
    """Flared arches over the wheels; boxy flares sit wide of the body."""
    flare = shape["arch_flare"]
    if flare <= 0:
        return
    color = WHITE if shape["arch_painted"] else TRIM
    inner = shape["sill_half"] - 0.04
    for wheel_z in (-1.3, 1.3):
        body.mirrored_box((inner, 0.42, wheel_z - 0.46), (shape["sill_half"] + flare, 0.74, wheel_z + 0.46), color)


def wing(body, shape, roof):
    kind = shape["wing"]
    if kind == "none":
        return
    z0, z1 = -HALF_LENGTH, -HALF_LENGTH + 0.34
    if kind == "ducktail":
        deck = shape["rear_deck"]
        body.box((-0.78, deck, z0 + 0.02), (0.78, deck + 0.12, z1), WHITE)
        return
    height = roof + (0.18 if kind == "tall" else 0.0) if kind != "deck" else shape["rear_deck"] + 0.22
    base = shape["rear_deck"] if kind == "deck" else roof - 0.06
    body.box((-0.8, height, z0 + 0.02), (0.8, height + 0.05, z1), WHITE)
    body.mirrored_box((0.5, base, z0 + 0.14), (0.55, height, z0 + 0.26), TRIM)
    body.mirrored_box((0.8, height - 0.16, z0 + 0.02), (0.82, height + 0.08, z1), TRIM)


def details(body, shape, stations, roof):
    if shape["vents"]:
        near, far = shape["bonnet_at"](1.1) + 0.006, shape["bonnet_at"](1.45) + 0.006
        for x in (-0.3, 0.3):
            body.polygon([(x - 0.16, near, 1.1), (x + 0.16, near, 1.1), (x + 0.16, far, 1.45),
                          (x - 0.16, far, 1.45)], VENT, (0, 1, 0))
    if shape["louvres"]:
        rear = [s for s in stations if s[0] < 0]
        deck = next(s for s in rear if not is_cabin(s))
        cabin = next(s for s in rear if is_cabin(s))
        for k in range(4):
            t = (k + 0.5) / 4
            z = deck[0] + (cabin[0] - deck[0]) * t
            y = deck[2] + (cabin[2] - deck[2]) * t + 0.02
            body.box((-0.55, y, z - 0.03), (0.55, y + 0.03, z + 0.03), TRIM)
    # Mirrors on the doors.
    front_cabin = max((s for s in stations if is_cabin(s)), key=lambda s: s[0])
    z = front_cabin[0] - 0.12
    y = front_cabin[1] + 0.04
    body.mirrored_box((shape["shoulder_half"], y, z - 0.1), (shape["shoulder_half"] + 0.13, y + 0.12, z), TRIM)


def lamps(lights, shape):
    """Front lamps on the nose and stop lamps on the tail, a hair in front of the body."""
    y_front, y_rear = shape["front_deck"] - 0.16, shape["rear_deck"] - 0.14
    nose, tail = HALF_LENGTH + 0.004, -HALF_LENGTH - 0.004
    for x in (-0.6, 0.6):
        if shape["lamp"] == "round":
            lights.disc((x, y_front, nose), 0.1, 8, FRONT_LAMP, (0, 0, 1))
            lights.disc((x * 0.7, y_front, nose), 0.07, 8, FRONT_LAMP, (0, 0, 1))
        elif shape["lamp"] == "slim":
            lights.polygon([(x - 0.2, y_front + 0.02, nose), (x + 0.2, y_front + 0.02, nose),
                            (x + 0.2, y_front + 0.08, nose), (x - 0.2, y_front + 0.08, nose)], FRONT_LAMP, (0, 0, 1))
        else:
            lean = 0.05 if x > 0 else -0.05
            lights.polygon([(x - 0.16, y_front - 0.05, nose), (x + 0.16, y_front - 0.05, nose),
                            (x + 0.16 + lean, y_front + 0.07, nose), (x - 0.16 + lean, y_front + 0.07, nose)],
                           FRONT_LAMP, (0, 0, 1))
        if shape["lamp"] == "round":
            lights.disc((x, y_rear, tail), 0.08, 8, STOP_LAMP, (0, 0, -1))
        else:
            lights.polygon([(x - 0.18, y_rear - 0.05, tail), (x + 0.18, y_rear - 0.05, tail),
                            (x + 0.18, y_rear + 0.05, tail), (x - 0.18, y_rear + 0.05, tail)], STOP_LAMP, (0, 0, -1))


def exhaust_tips(body, shape):
    for x, y, z in shape["exhausts"]:
        if abs(x) > 0.8:
            body.box((x - 0.05 if x > 0 else x - 0.01, y - 0.05, z - 0.06), (x + 0.01 if x > 0 else x + 0.05, y + 0.05,
                                                                             z + 0.06), TRIM)
        else:
            body.box((x - 0.05, y - 0.05, -HALF_LENGTH), (x + 0.05, y + 0.05, -HALF_LENGTH + 0.12), TRIM)


def body_and_glass(shape):
    body, glass = Mesh(textured=True), Mesh()
    stations = shape["stations"]
    roof = max(s[2] for s in stations)
    loft(body, glass, stations, shape)
    bumpers(body, shape)
    arches(body, shape)
    wing(body, shape, roof)
    details(body, shape, stations, roof)
    exhaust_tips(body, shape)
    return body, glass


def lights_mesh(shape):
    lights = Mesh()
    lamps(lights, shape)
    return lights


RIM_PATTERNS = {
    # (fan segments, whether a segment is a spoke)
    "six": (24, lambda i: i % 4 == 0),
    "five": (20, lambda i: i % 4 == 0),
    "multi": (24, lambda i: i % 2 == 0),
    "disc": (16, lambda i: True),
    "three": (18, lambda i: i % 6 in (0, 1)),
}


def wheel_mesh(rim_color, pattern):
    """A tyre of twelve flats round the x axis, with a rim face on both sides."""
    wheel = Mesh()
    sides, half = 12, WHEEL_WIDTH / 2

    def ring(radius, angle, x):
        return (x, radius * math.sin(angle), radius * math.cos(angle))

    for i in range(sides):
        a, b = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        mid = (a + b) / 2
        wheel.polygon([ring(WHEEL_RADIUS, a, -half), ring(WHEEL_RADIUS, b, -half), ring(WHEEL_RADIUS, b, half),
                       ring(WHEEL_RADIUS, a, half)], TYRE, (0, math.sin(mid), math.cos(mid)))
    rim_radius = 0.23
    segments, is_spoke = RIM_PATTERNS[pattern]
    for sign in (-1, 1):
        x = sign * half
        for i in range(sides):
            a, b = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
            wheel.polygon([ring(rim_radius, a, x), ring(WHEEL_RADIUS, a, x), ring(WHEEL_RADIUS, b, x),
                           ring(rim_radius, b, x)], TYRE, (sign, 0, 0))
        inset = x - sign * 0.02
        for i in range(segments):
            a, b = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
            color = rim_color if is_spoke(i) else HUB
            wheel.polygon([ring(0.06, a, inset), ring(rim_radius, a, inset), ring(rim_radius, b, inset),
                           ring(0.06, b, inset)], color, (sign, 0, 0))
        wheel.disc((inset, 0.0, 0.0), 0.06, 6, HUB, (sign, 0, 0), axis="x")
    return wheel
