"""The trackside props' meshes: low-poly shapes made of boxes, cylinders, cones, crossed leaf cards and lumps.

Each builder returns one or two parts, (mesh data, material role): "props" parts sample a cell of the props atlas and
carry vertex colours; "foliage" parts are leaf cards cut out of the foliage texture, drawn from both sides. Meshes
stand on their origin, facing +z; triangles are clockwise seen from the front.
"""

import math

from track_textures import atlas_rect, banner_rect, foliage_rect, hash2


class MeshBuilder:
    def __init__(self):
        self.vertices, self.normals, self.uv, self.colors, self.triangles = [], [], [], [], []

    def quad(self, corners, normal, rect, colour, double=False):
        """Four corners clockwise seen from the front, mapped onto rect (u0, v0, u1, v1) from the bottom left."""
        u0, v0, u1, v1 = rect
        uvs = [(u0, v0), (u0, v1), (u1, v1), (u1, v0)]
        self.face(corners, [normal] * 4, uvs, colour)
        if double:
            back = [-n for n in normal]
            self.face(list(reversed(corners)), [back] * 4, list(reversed(uvs)), colour)

    def face(self, corners, normals, uvs, colour):
        """A flat polygon; its corners are turned round when they run anticlockwise seen along its normal."""
        a, b, c = corners[0], corners[1], corners[2]
        facing = cross(sub(b, a), sub(c, a))
        if sum(facing[i] * normals[0][i] for i in range(3)) < 0:
            corners, normals, uvs = corners[::-1], normals[::-1], uvs[::-1]
        base = len(self.vertices)
        for corner, normal, uv in zip(corners, normals, uvs):
            self.vertices.append([round(c, 3) for c in corner])
            self.normals.append([round(n, 3) for n in normal])
            self.uv.append([round(uv[0], 4), round(uv[1], 4)])
            self.colors.append([round(c, 3) for c in colour])
        for k in range(1, len(corners) - 1):
            self.triangles += [base, base + k, base + k + 1]

    def box(self, low, high, rect, colour=(1, 1, 1, 1)):
        (x0, y0, z0), (x1, y1, z1) = low, high
        self.quad([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0), rect, colour)
        self.quad([(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)], (-1, 0, 0), rect, colour)
        self.quad([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0), rect, colour)
        self.quad([(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)], (0, 0, 1), rect, colour)
        self.quad([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1), rect, colour)

    def cylinder(self, centre, radius, height, sides, rect, colour=(1, 1, 1, 1), top_radius=None, axis="y"):
        """A prism round `axis` (y upright, x lying across), capped on top."""
        top_radius = radius if top_radius is None else top_radius
        u0, v0, u1, v1 = rect

        def at(r, angle, h):
            a, b = r * math.cos(angle), r * math.sin(angle)
            if axis == "y":
                return (centre[0] + a, centre[1] + h, centre[2] + b)
            return (centre[0] + h - height / 2, centre[1] + a, centre[2] + b)

        def outward(angle):
            a, b = math.cos(angle), math.sin(angle)
            return (a, 0, b) if axis == "y" else (0, a, b)

        for k in range(sides):
            a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
            su0, su1 = u0 + (u1 - u0) * k / sides, u0 + (u1 - u0) * (k + 1) / sides
            corners = [at(radius, a1, 0), at(top_radius, a1, height), at(top_radius, a0, height), at(radius, a0, 0)]
            self.face(corners, [outward(a1), outward(a1), outward(a0), outward(a0)],
                      [(su1, v0), (su1, v1), (su0, v1), (su0, v0)], colour)
        if top_radius > 0:
            cap = [at(top_radius, 2 * math.pi * k / sides, height) for k in range(sides)]
            normal = (0, 1, 0) if axis == "y" else (1, 0, 0)
            self.face(cap, [normal] * sides, [((u0 + u1) / 2, (v0 + v1) / 2)] * sides, colour)

    def cards(self, centre, width, bottom, top, count, rect, colour=(1, 1, 1, 1)):
        """Crossed upright cards round a vertical axis, seen from both sides."""
        for k in range(count):
            angle = math.pi * k / count
            dx, dz = math.cos(angle) * width / 2, math.sin(angle) * width / 2
            corners = [(centre[0] - dx, bottom, centre[2] - dz), (centre[0] - dx, top, centre[2] - dz),
                       (centre[0] + dx, top, centre[2] + dz), (centre[0] + dx, bottom, centre[2] + dz)]
            normal = (math.sin(angle), 0, -math.cos(angle))
            self.quad(corners, normal, rect, colour, double=True)

    def lump(self, size, seed, rect, colour=(1, 1, 1, 1), flat=1.0):
        """A rough rock or snow heap: an octahedron split once, each corner pushed out by a seeded amount."""
        top = [(0, 1, 0)]
        ring = [(math.cos(a), 0, math.sin(a)) for a in [k * math.pi / 4 for k in range(8)]]
        mid = [(0.7 * math.cos(a), 0.7, 0.7 * math.sin(a)) for a in [k * math.pi / 4 + math.pi / 8 for k in range(8)]]
        points = top + mid + ring

        def pushed(index):
            p = points[index]
            s = 0.75 + 0.5 * hash2(index, seed, 91)
            return (p[0] * size[0] * s, max(0.0, p[1] * size[1] * s * flat), p[2] * size[2] * s)

        def tri(a, b, c):
            pa, pb, pc = pushed(a), pushed(b), pushed(c)
            n = cross(sub(pb, pa), sub(pc, pa))
            length = math.sqrt(sum(v * v for v in n)) or 1.0
            centre = tuple((pa[i] + pb[i] + pc[i]) / 3 - (0, size[1] * 0.3, 0)[i] for i in range(3))
            n = tuple(v / length for v in n)
            if sum(n[i] * centre[i] for i in range(3)) < 0:
                n = tuple(-v for v in n)
            u0, v0, u1, v1 = rect
            self.face([pa, pb, pc], [n] * 3, [(u0, v0), ((u0 + u1) / 2, v1), (u1, v0)], colour)

        for k in range(8):
            a, b = 1 + k, 1 + (k + 1) % 8
            tri(0, b, a)
            ra, rb = 9 + k, 9 + (k + 1) % 8
            tri(a, b, rb)
            tri(a, rb, ra)

    def data(self):
        return {"vertices": self.vertices, "normals": self.normals, "uv": self.uv, "colors": self.colors,
                "triangles": self.triangles}


def sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def single(build):
    mesh = MeshBuilder()
    build(mesh)
    return [(mesh.data(), "props")]


def conifer(frost):
    trunk = MeshBuilder()
    trunk.cylinder((0, 0, 0), 0.22, 2.2, 6, atlas_rect("Bark"))
    core = (0.7, 0.78, 0.8, 1) if frost else (0.1, 0.24, 0.12, 1)
    trunk.cylinder((0, 1.5, 0), 1.3, 6.5, 7, atlas_rect("Plain"), core, top_radius=0.0)
    crown = MeshBuilder()
    tint = (0.85, 0.92, 0.95, 1) if frost else (1, 1, 1, 1)
    crown.cards((0, 0, 0), 3.4, 1.2, 8.6, 3, foliage_rect("Conifer"), tint)
    return [(trunk.data(), "props"), (crown.data(), "foliage")]


def birch():
    trunk = MeshBuilder()
    trunk.cylinder((0, 0, 0), 0.16, 5.0, 6, atlas_rect("BirchBark"))
    crown = MeshBuilder()
    crown.cards((0, 0, 0), 4.2, 2.6, 7.4, 3, foliage_rect("Birch"))
    return [(trunk.data(), "props"), (crown.data(), "foliage")]


def bare_tree(mesh):
    mesh.cylinder((0, 0, 0), 0.2, 4.5, 6, atlas_rect("Bark"), top_radius=0.1)
    for k in range(4):
        angle = k * math.pi / 2 + 0.4
        dx, dz = math.cos(angle), math.sin(angle)
        base = 2.2 + 0.5 * k
        for step in range(3):
            x, z = dx * 0.45 * step, dz * 0.45 * step
            mesh.box((x - 0.07, base + 0.4 * step, z - 0.07), (x + 0.07, base + 0.4 * step + 0.55, z + 0.07),
                     atlas_rect("Bark"))


def fence(mesh):
    wood = atlas_rect("Wood")
    for x in (-4.8, 0.0, 4.8):
        mesh.box((x - 0.08, 0, -0.08), (x + 0.08, 1.3, 0.08), wood)
    for y in (0.45, 1.0):
        mesh.box((-5, y, -0.04), (5, y + 0.14, 0.04), wood)


def barrier(mesh):
    metal = atlas_rect("Metal")
    for x in (-3.6, 0.0, 3.6):
        mesh.box((x - 0.07, 0, -0.1), (x + 0.07, 0.75, 0.05), metal, (0.6, 0.6, 0.62, 1))
    mesh.box((-4, 0.4, -0.2), (4, 0.72, -0.1), metal)


def marker_post(mesh):
    plain = atlas_rect("Plain")
    mesh.box((-0.06, 0, -0.06), (0.06, 0.9, 0.06), plain)
    mesh.box((-0.065, 0.9, -0.065), (0.065, 1.1, 0.065), plain, (0.85, 0.15, 0.1, 1))


def bale(mesh):
    mesh.cylinder((0, 0.6, 0), 0.6, 1.2, 8, atlas_rect("Straw"), axis="x")


def tyre_stack(mesh):
    for level in range(4):
        mesh.cylinder((0, 0.25 * level, 0), 0.33, 0.24, 8, atlas_rect("Tyre"))


def building(mesh):
    mesh.box((-5, 0, -4), (5, 5.5, 4), atlas_rect("Wall"))
    roof = atlas_rect("Roof")
    mesh.quad([(-5.3, 5.5, -4.3), (-5.3, 8.0, 0), (5.3, 8.0, 0), (5.3, 5.5, -4.3)], (0, 0.86, -0.5), roof,
              (1, 1, 1, 1))
    mesh.quad([(5.3, 5.5, 4.3), (5.3, 8.0, 0), (-5.3, 8.0, 0), (-5.3, 5.5, 4.3)], (0, 0.86, 0.5), roof, (1, 1, 1, 1))
    wall = atlas_rect("Wall")
    mesh.face([(5, 5.5, -4), (5, 8.0, 0), (5, 5.5, 4)], [(1, 0, 0)] * 3, [(wall[0], wall[1])] * 3, (0.8, 0.76, 0.7, 1))
    mesh.face([(-5, 5.5, 4), (-5, 8.0, 0), (-5, 5.5, -4)], [(-1, 0, 0)] * 3, [(wall[0], wall[1])] * 3,
              (0.8, 0.76, 0.7, 1))


def shed(mesh):
    mesh.box((-15, 0, -9), (15, 9, 9), atlas_rect("Ribs"), (0.55, 0.6, 0.64, 1))
    mesh.box((-15.3, 9, -9.3), (15.3, 9.6, 9.3), atlas_rect("Concrete"))


def crane(mesh):
    plain = atlas_rect("Plain")
    yellow = (0.95, 0.72, 0.1, 1)
    for x in (-4, 4):
        for z in (-4, 4):
            mesh.box((x - 0.4, 0, z - 0.4), (x + 0.4, 28, z + 0.4), plain, yellow)
    mesh.box((-4.5, 26, -4.5), (4.5, 28.5, 4.5), plain, yellow)
    mesh.box((-1.2, 28.5, -14), (1.2, 30.5, 36), plain, yellow)
    mesh.box((-2, 30.5, -3), (2, 34, 3), plain, (0.2, 0.22, 0.25, 1))
    mesh.box((-0.15, 14, 30), (0.15, 28.5, 30.3), plain, (0.15, 0.15, 0.15, 1))
    mesh.box((-3.5, 0, -14), (3.5, 2.5, -10), atlas_rect("Concrete"))


def container(colour):
    def build(mesh):
        mesh.box((-3, 0, -1.2), (3, 2.6, 1.2), atlas_rect("Ribs"), colour)
    return build


def spectators(mesh):
    plain = atlas_rect("Plain")
    for k in range(6):
        x = -2.5 + k * 1.0 + 0.3 * hash2(k, 1, 5)
        z = 0.6 * hash2(k, 2, 5)
        shirt = (0.2 + 0.7 * hash2(k, 3, 5), 0.2 + 0.6 * hash2(k, 4, 5), 0.2 + 0.7 * hash2(k, 5, 5), 1)
        height = 1.55 + 0.3 * hash2(k, 6, 5)
        mesh.box((x - 0.2, 0, z - 0.12), (x + 0.2, height - 0.65, z + 0.12), plain, (0.2, 0.22, 0.3, 1))
        mesh.box((x - 0.24, height - 0.65, z - 0.14), (x + 0.24, height - 0.25, z + 0.14), plain, shirt)
        mesh.box((x - 0.11, height - 0.25, z - 0.11), (x + 0.11, height, z + 0.11), plain, (0.9, 0.72, 0.6, 1))


def snow_bank(mesh):
    mesh.lump((3.5, 1.1, 1.4), 7, atlas_rect("Plain"), (0.92, 0.95, 1.0, 1))


def rock(mesh):
    mesh.lump((1.4, 1.2, 1.2), 3, atlas_rect("Rock"))


def banner(index):
    def build(mesh):
        metal = atlas_rect("Metal")
        for x in (-3.1, 3.1):
            mesh.box((x - 0.06, 0, -0.06), (x + 0.06, 2.2, 0.06), metal)
        rect = banner_rect(index)
        # Each face reads left to right as seen from its own side.
        mesh.quad([(-3, 1.2, -0.05), (-3, 2.1, -0.05), (3, 2.1, -0.05), (3, 1.2, -0.05)], (0, 0, -1), rect,
                  (1, 1, 1, 1))
        mesh.quad([(3, 1.2, 0.05), (3, 2.1, 0.05), (-3, 2.1, 0.05), (-3, 1.2, 0.05)], (0, 0, 1), rect, (1, 1, 1, 1))
    return build


# Every prop: its parts, the layer it is drawn on and, for those a car can hit, its collider box (size) when it stands
# within reach of the road. Trees go on the trees layer, culled closer than the rest.
PROPS = {
    "Conifer": {"parts": conifer(False), "layer": "Trees", "solid": [0.6, 4, 0.6], "radius": 1.8},
    "ConiferFrost": {"parts": conifer(True), "layer": "Trees", "solid": [0.6, 4, 0.6], "radius": 1.8},
    "Birch": {"parts": birch(), "layer": "Trees", "solid": [0.4, 4, 0.4], "radius": 2.1},
    "BareTree": {"parts": single(bare_tree), "layer": "Trees", "solid": [0.5, 4, 0.5], "radius": 1.5},
    "Rock": {"parts": single(rock), "solid": [2.2, 1.6, 2.0], "radius": 1.8},
    "Fence": {"parts": single(fence), "radius": 5.0},
    "Barrier": {"parts": single(barrier), "solid": [8.0, 0.8, 0.3], "radius": 4.0, "barrier": True},
    "MarkerPost": {"parts": single(marker_post), "radius": 0.1},
    "Bale": {"parts": single(bale), "solid": [1.2, 1.2, 1.2], "radius": 0.9},
    "TyreStack": {"parts": single(tyre_stack), "solid": [0.7, 1.0, 0.7], "radius": 0.4},
    "Building": {"parts": single(building), "solid": [10, 6, 8], "radius": 6.5},
    "Shed": {"parts": single(shed), "solid": [30, 9, 18], "radius": 17.5},
    "Crane": {"parts": single(crane), "radius": 6.0},
    "ContainerRed": {"parts": single(container((0.72, 0.18, 0.12, 1))), "solid": [6, 2.6, 2.4], "radius": 3.3},
    "ContainerBlue": {"parts": single(container((0.15, 0.3, 0.6, 1))), "solid": [6, 2.6, 2.4], "radius": 3.3},
    "ContainerGreen": {"parts": single(container((0.2, 0.45, 0.3, 1))), "solid": [6, 2.6, 2.4], "radius": 3.3},
    "Spectators": {"parts": single(spectators), "radius": 3.0},
    "SnowBank": {"parts": single(snow_bank), "radius": 1.2},
    "Banner0": {"parts": single(banner(0)), "radius": 3.2},
    "Banner1": {"parts": single(banner(1)), "radius": 3.2},
    "Banner2": {"parts": single(banner(2)), "radius": 3.2},
    "Banner3": {"parts": single(banner(3)), "radius": 3.2},
}


def mesh_name(prop, part):
    return f"mesh_Prop_{prop}" + ("_Foliage" if part == "foliage" else "")
