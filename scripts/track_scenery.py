"""Places each track's trackside props from its racing line with a seeded random.

A track's set is a list of rules; each walks the line and drops props beside it: every `every` metres (with some
scatter), on the left, the right or both sides, `side` metres from the centre line (a range picks at random), only
at bends or only on straights when asked, with a chance to skip. No prop comes nearer the road than its own radius
beyond the road's edge; props within reach of a car carry a collider.
"""

import math
import random

from track_props import PROPS

# Props nearer the road than this (from the centre line, beyond the road and verge) can be hit, so they are solid.
REACH_BEYOND_VERGE = 6.0
# The road sampled this finely for the distance checks.
CHECK_STEP = 3.0
# Marker posts and snow banks stand on the verge; nothing stands on the road.
ROAD_MARGIN = 0.5


def rule(prop, every, side, sides="both", at=None, chance=1.0, scale=(0.85, 1.2), turn=None, start=0.0):
    return {"prop": prop, "every": every, "side": side, "sides": sides, "at": at, "chance": chance, "scale": scale,
            "turn": turn, "start": start}


def edge(layout, beyond):
    """A distance from the centre line `beyond` metres past the road's edge."""
    return layout.width / 2 + beyond


def trees(kinds, every, layout, near=3.0, far=70.0, sides="both"):
    return [rule(kind, every, (edge(layout, layout.verge_width + near), edge(layout, far)), sides=sides)
            for kind in kinds]


def circuit_dressing(layout, banner_every=220.0):
    verge = layout.verge_width
    return [rule("Barrier", 8.0, edge(layout, verge + 1.5), scale=(1.0, 1.0), turn=90.0),
            rule("TyreStack", 3.0, edge(layout, verge + 0.8), at="bends", scale=(1.0, 1.0)),
            rule("Banner0", banner_every, edge(layout, verge + 3.5), sides="left", scale=(1.0, 1.0), turn=90.0),
            rule("Banner1", banner_every, edge(layout, verge + 3.5), sides="right", scale=(1.0, 1.0), turn=90.0,
                 start=banner_every / 3),
            rule("Banner2", banner_every, edge(layout, verge + 3.5), sides="left", scale=(1.0, 1.0), turn=90.0,
                 start=2 * banner_every / 3),
            rule("Spectators", 90.0, (edge(layout, verge + 12), edge(layout, verge + 20)), at="bends",
                 scale=(1.0, 1.0))]


def stage_dressing(layout):
    verge = layout.verge_width
    return [rule("MarkerPost", 40.0, edge(layout, verge - 0.5), scale=(1.0, 1.0), turn=90.0),
            rule("Bale", 6.0, edge(layout, verge + 1.0), at="bends", chance=0.7),
            rule("Spectators", 120.0, (edge(layout, verge + 14), edge(layout, verge + 24)), at="bends",
                 scale=(1.0, 1.0)),
            rule("Banner3", 400.0, edge(layout, verge + 4.0), sides="left", scale=(1.0, 1.0), turn=90.0, start=30.0)]


def sets(layout):
    """The rules of each track's place."""
    verge = layout.verge_width
    name = layout.name
    if name == "MirrowdaleWoods":
        return (trees(["Conifer"], 5.0, layout) + trees(["Birch"], 14.0, layout) +
                [rule("Rock", 45.0, (edge(layout, verge + 4), edge(layout, 40)))] + stage_dressing(layout))
    if name == "VellmarRidge":
        return (trees(["Birch", "Conifer"], 30.0, layout, near=6.0, far=90.0) +
                [rule("Rock", 35.0, (edge(layout, verge + 3), edge(layout, 60))),
                 rule("Fence", 10.0, edge(layout, verge + 7), sides="right", at="straights", scale=(1.0, 1.0),
                      turn=90.0, chance=0.8)] + stage_dressing(layout))
    if name == "FrostvanePass":
        return (trees(["ConiferFrost"], 9.0, layout, near=5.0) + trees(["BareTree"], 30.0, layout) +
                [rule("SnowBank", 7.0, edge(layout, verge - 1.5), scale=(0.8, 1.3)),
                 rule("Rock", 40.0, (edge(layout, verge + 4), edge(layout, 50)))] + stage_dressing(layout))
    if name == "GlimmerfellIce":
        return (trees(["BareTree"], 14.0, layout, near=6.0, sides="right") +
                trees(["ConiferFrost"], 22.0, layout, near=10.0, sides="right") +
                [rule("SnowBank", 8.0, edge(layout, verge - 1.5), scale=(0.8, 1.3)),
                 rule("TyreStack", 4.0, edge(layout, verge + 0.8), at="bends", scale=(1.0, 1.0))] +
                stage_dressing(layout))
    if name == "TarnwickDocks":
        return ([rule("ContainerRed", 16.0, (edge(layout, verge + 8), edge(layout, verge + 40)), chance=0.8,
                      scale=(1.0, 1.0)),
                 rule("ContainerBlue", 16.0, (edge(layout, verge + 8), edge(layout, verge + 40)), chance=0.8,
                      scale=(1.0, 1.0), start=5.0),
                 rule("ContainerGreen", 24.0, (edge(layout, verge + 8), edge(layout, verge + 40)), chance=0.8,
                      scale=(1.0, 1.0), start=11.0),
                 rule("Crane", 110.0, (edge(layout, verge + 45), edge(layout, verge + 70)), scale=(1.0, 1.0)),
                 rule("Shed", 140.0, (edge(layout, verge + 60), edge(layout, verge + 90)), sides="right",
                      scale=(1.0, 1.0), turn=90.0)] + circuit_dressing(layout))
    if name in ("DuskholmRallycross", "QuillbeckRallycross"):
        return (trees(["Conifer", "Birch"], 26.0, layout, near=25.0, far=110.0) +
                [rule("Building", 300.0, edge(layout, verge + 40), sides="left", scale=(1.0, 1.0), turn=90.0)] +
                circuit_dressing(layout, 160.0))
    if name == "OstenRing":
        return (trees(["Birch", "Conifer"], 30.0, layout, near=30.0, far=130.0) +
                [rule("Building", 260.0, edge(layout, verge + 35), sides="right", scale=(1.0, 1.0), turn=90.0)] +
                circuit_dressing(layout))
    if name == "SablecrestLoop":
        return (trees(["Birch"], 22.0, layout, near=18.0, far=110.0) +
                [rule("Bale", 5.0, edge(layout, verge + 1.0), at="bends", chance=0.6),
                 rule("Building", 320.0, edge(layout, verge + 30), sides="left", scale=(1.0, 1.0), turn=90.0)] +
                circuit_dressing(layout))
    return (trees(["Birch", "Conifer"], 40.0, layout, near=20.0, far=100.0) +
            [rule("Bale", 6.0, edge(layout, verge + 1.0), at="bends")] + circuit_dressing(layout, 300.0))


def line_frames(points, closed, step):
    """Points every `step` metres along the line with their distance, heading (degrees from +z) and whether the
    line turns there."""
    line = points + ([points[0]] if closed else [])
    out = []
    total = 0.0
    for a, b in zip(line, line[1:]):
        length = math.hypot(b[0] - a[0], b[2] - a[2])
        heading = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        n = max(1, int(length / step))
        for k in range(n):
            t = k / n
            out.append((total + length * t, (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t,
                                             a[2] + (b[2] - a[2]) * t), heading))
        total += length
    turning = []
    for k, (_, _, heading) in enumerate(out):
        ahead = out[min(k + 3, len(out) - 1)][2]
        behind = out[max(k - 3, 0)][2]
        turn = (ahead - behind + 180) % 360 - 180
        turning.append(abs(turn) > 6.0)
    return [(d, p, h, turning[k]) for k, (d, p, h) in enumerate(out)]


class Grid:
    """The road's samples in 20 m buckets, for the nearest-road distance of a point."""

    def __init__(self, samples):
        self.buckets = {}
        for p in samples:
            self.buckets.setdefault((int(p[0] // 20), int(p[2] // 20)), []).append(p)

    def nearest(self, x, z, radius):
        best, best_p = math.inf, None
        span = int(radius // 20) + 1
        bx, bz = int(x // 20), int(z // 20)
        for i in range(bx - span, bx + span + 1):
            for j in range(bz - span, bz + span + 1):
                for p in self.buckets.get((i, j), ()):
                    d = math.hypot(p[0] - x, p[2] - z)
                    if d < best:
                        best, best_p = d, p
        return best, best_p


def place(layout, roads, field, seed):
    """The props of a track, by kind: [x, y, z, yaw, scale, solid] each, in the track's space."""
    rng = random.Random(seed)
    grid = Grid([p for road in roads for p in road])
    half = layout.width / 2
    reach = half + layout.verge_width + REACH_BEYOND_VERGE
    frames = line_frames(layout.points, layout.closed, 1.0)
    placed = {}
    for r in sets(layout):
        prop = PROPS[r["prop"]]
        sides = {"both": (-1, 1), "left": (-1,), "right": (1,)}[r["sides"]]
        next_at = r["start"]
        for distance, point, heading, turning in frames:
            if distance < next_at:
                continue
            next_at = distance + r["every"] * (0.75 + 0.5 * rng.random())
            if (r["at"] == "bends" and not turning) or (r["at"] == "straights" and turning):
                continue
            for sign in sides:
                if rng.random() > r["chance"]:
                    continue
                side = r["side"]
                offset = side if not isinstance(side, tuple) else side[0] + (side[1] - side[0]) * rng.random()
                rad = math.radians(heading)
                rx, rz = math.cos(rad), -math.sin(rad)
                x, z = point[0] + rx * offset * sign, point[2] + rz * offset * sign
                nearest, road_point = grid.nearest(x, z, reach + prop["radius"] + 5)
                if nearest < half + prop["radius"] + ROAD_MARGIN:
                    continue
                yaw = heading + (r["turn"] if r["turn"] is not None else rng.uniform(0, 360))
                if r["turn"] is not None and sign < 0:
                    yaw += 180.0
                scale = r["scale"][0] + (r["scale"][1] - r["scale"][0]) * rng.random()
                ground = field.at(x, z)
                y = road_point[1] - 0.05 if road_point and nearest < half + layout.verge_width else ground - 0.15
                solid = 1 if "solid" in prop and nearest < reach + prop["radius"] else 0
                placed.setdefault(r["prop"], []).append([round(x, 2), round(y, 2), round(z, 2), round(yaw % 360, 1),
                                                         round(scale, 3), solid])
    return placed


def check_off_road(name, placed, roads, half_width):
    """No prop stands on the road."""
    grid = Grid([p for road in roads for p in road])
    for prop, items in placed.items():
        radius = PROPS[prop]["radius"]
        for x, _, z, *_ in items:
            nearest, _ = grid.nearest(x, z, half_width + radius + 5)
            if nearest < half_width + radius:
                raise SystemExit(f"{name}: a {prop} stands on the road at ({x:.0f}, {z:.0f})")
