#!/usr/bin/env python3
"""Writes the authored levels: assets/levels/Level_<n>.json (the level configurations) and
assets/levels/tracks/Level_<n>_Track.json (each level's track template).

A track is a chain of roads; a road is a chain of straights and circular arcs, each with a rise or
drop, laid as Bézier knots for the road template (templates/track/Road.json) with the road's
half-width, road type and the banking of its curves. The level places the track, the starting grid,
gates, the finish zone near the end, billboards and barriers at the curves, coin spawners on the
straights, and hazards on the straights between them: boost pads, light and heavy obstacles, oil
slicks and ripper volumes, closer together as the levels get harder. Run it from the repository root after changing a layout below; it checks that no road
comes close to another part of the track unless it passes well above or below it.

    scripts/make_levels.py
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Each road: (name, half-width in metres, road type id, bank of its curves in degrees, pieces).
# A piece is ("S", length, rise), ("A", radius, degrees (positive turns right), rise) or
# ("J", length, ramp): a level straight with a jump ramp `ramp` metres along it and a coin spawner
# before the ramp. The coin spawner's racer runs along world +z, so a jump straight must head +z.
LEVELS = {
    1: [
        ("Boulevard", 12, 0, 3, [("J", 140, 100), ("A", 150, 50, -1), ("S", 110, -2), ("A", 150, -50, 0)]),
        ("Harbour", 12, 1, 3, [("J", 220, 110), ("A", 140, 40, 0), ("S", 100, -1), ("A", 140, -40, 0), ("S", 110, 0)]),
    ],
    2: [
        ("Avenue", 11, 0, 4, [("J", 140, 100), ("A", 90, 60, -2), ("A", 90, -60, -2), ("S", 80, -3)]),
        ("Boardwalk", 10, 2, 4, [("J", 200, 110), ("A", 110, -75, 1), ("S", 90, 2), ("A", 80, 75, 0)]),
        ("Pier", 11, 1, 4, [("S", 60, -2), ("A", 100, 50, -2), ("A", 120, -50, 0), ("S", 140, -1)]),
    ],
    3: [
        ("Hillside", 9, 0, 5, [("J", 130, 100), ("A", 80, 40, -2), ("S", 80, -4), ("A", 60, -70, -2)]),
        ("Switchback", 8.5, 3, 5, [("S", 60, -3), ("A", 45, 150, 3), ("S", 70, 4)]),
        ("Orchard", 9, 1, 5, [("A", 70, -60, 0), ("S", 100, -5), ("A", 90, -60, -2), ("J", 210, 110)]),
        ("Valley", 9, 0, 5, [("A", 120, -45, 0), ("S", 90, -1), ("A", 60, 45, 0), ("S", 220, 0)]),
    ],
    4: [
        ("Cliff Road", 8, 0, 7, [("J", 150, 100), ("A", 60, -90, -4), ("S", 110, -8), ("A", 60, 90, -3), ("J", 220, 120)]),
        ("Steel Bridge", 7.5, 4, 7, [("S", 60, 6), ("A", 120, 60, 2), ("S", 90, -6)]),
        ("Gorge", 8, 2, 7, [("A", 70, -60, -2), ("S", 30, -1), ("A", 70, -60, -1), ("S", 70, -5), ("A", 60, 60, -2), ("S", 100, -6)]),
        ("Quarry", 9, 3, 7, [("A", 70, -70, 0), ("A", 70, 70, 0), ("S", 100, -3), ("A", 80, 45, 0), ("A", 80, -45, 0),
                             ("S", 100, -2)]),
    ],
    5: [
        ("Summit", 8, 0, 8, [("S", 90, 0), ("A", 75, 70, -3), ("S", 40, -6), ("A", 75, -70, -3), ("J", 190, 100)]),
        ("Catwalk", 7, 4, 8, [("S", 30, 4), ("A", 130, -45, 2), ("S", 60, -4), ("A", 130, 45, -2), ("S", 30, -6)]),
        ("Rockfall", 9, 3, 8, [("A", 70, -70, -2), ("A", 70, 70, -2), ("S", 30, -8), ("A", 70, -100, -2), ("S", 40, -4),
                               ("A", 70, 100, -2)]),
        ("Chicane", 9, 2, 8, [("J", 190, 100), ("A", 75, -80, -2), ("S", 30, -3), ("A", 75, 80, -2), ("S", 20, -6)]),
        ("Home Straight", 8, 1, 8, [("A", 70, -45, 0), ("S", 30, -6), ("A", 70, 45, -2), ("S", 20, -3)]),
    ],
}

PIECE_LENGTH = 10.0      # metres of road per bent copy of meshes/RoadPiece.json
MAX_ARC_STEP = 45.0      # degrees of arc per Bézier curve
ROADSIDE_GAP = 4.0       # metres between the road's edge and the trees
CLEARANCE = 6.0          # metres between the edges of two parts of the track that pass side by side
PASS_HEIGHT = 7.0        # metres of height that let one part of the track pass over another
FINISH_BEFORE_END = 50.0  # metres from the end of the track to the finish zone
RUN_UP = 80.0            # metres from a coin spawner's start to its ramp: the racer's run to full speed
HAZARD_SPACING = {1: 170.0, 2: 150.0, 3: 140.0, 4: 125.0, 5: 115.0}  # metres between two hazards
HAZARD_START = 110.0     # metres from the start to the first hazard: the grid gets going first
HAZARD_CLEAR = 90.0      # metres kept free of hazards before the finish zone
RAMP_CLEAR = 30.0        # metres kept free after a ramp (the landing), and before a coin run-up
# The hazards in turn: template and lateral place as a fraction of the road's half-width (positive
# is right of travel), mirrored on every second round so that both sides get their share.
HAZARDS = [
    ("templates/hazards/BoostPad.json", 0.0),
    ("templates/hazards/ConeObstacle.json", 0.45),
    ("templates/hazards/OilSlick.json", -0.4),
    ("templates/hazards/CrateObstacle.json", 0.6),
    ("templates/hazards/RipperVolume.json", -0.55),
    ("templates/hazards/ConeObstacle.json", -0.35),
]


# ---------------------------------------------------------------------------------------------
# Vectors and rotations (left-handed, y up, z forward; a heading of 0 looks along +z, 90 along +x)

def add(a, b): return [a[i] + b[i] for i in range(3)]
def sub(a, b): return [a[i] - b[i] for i in range(3)]
def mul(a, s): return [a[i] * s for i in range(3)]
def length(a): return math.sqrt(sum(x * x for x in a))
def forward(heading): return [math.sin(math.radians(heading)), 0.0, math.cos(math.radians(heading))]
def right(heading): return [math.cos(math.radians(heading)), 0.0, -math.sin(math.radians(heading))]


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz]


def axis_angle(axis, degrees):
    h = math.radians(degrees) / 2
    return [axis[0] * math.sin(h), axis[1] * math.sin(h), axis[2] * math.sin(h), math.cos(h)]


def rotation(heading, pitch=0.0, roll=0.0):
    """[x, y, z, w] of yaw, then pitch (positive tips the nose down), then roll (positive lifts the right side)."""
    q = quat_mul(axis_angle([0, 1, 0], heading), axis_angle([1, 0, 0], pitch))
    return quat_mul(q, axis_angle([0, 0, 1], roll))


def rounded(v, digits=4):
    out = []
    for x in v:
        r = round(x, digits)
        out.append(0.0 if r == 0 else r)
    return out


# ---------------------------------------------------------------------------------------------
# Roads as Bézier curves

class Curve:
    """One cubic of a road: from p0 at heading h0 to p1 at heading h1, handles `handle` metres long
    (horizontally), rising `grade` metres per metre, banked `bank` degrees (positive: right turn)."""

    def __init__(self, p0, h0, p1, h1, handle, grade, bank, radius):
        self.p0, self.h0, self.p1, self.h1 = p0, h0, p1, h1
        self.handle, self.grade, self.bank, self.radius = handle, grade, bank, radius


def road_curves(start, heading, pieces, bank, jumps):
    """The curves of a road, its end and heading there; each jump straight adds (its start, ramp distance)."""
    curves = []
    pos = start
    for piece in pieces:
        if piece[0] == "J":
            _, run, ramp = piece
            if abs(math.remainder(heading, 360.0)) > 1e-6:
                sys.exit("a jump straight must head +z (world forward), not %.1f degrees" % heading)
            piece = ("S", run, 0)
            jumps.append((pos, ramp))
        if piece[0] == "S":
            _, run, rise = piece
            end = add(add(pos, mul(forward(heading), run)), [0, rise, 0])
            curves.append(Curve(pos, heading, end, heading, run / 3, rise / run, 0.0, None))
            pos = end
            continue
        _, radius, degrees, rise = piece
        side = 1 if degrees > 0 else -1
        steps = max(1, math.ceil(abs(degrees) / MAX_ARC_STEP - 1e-9))
        step = degrees / steps
        run = radius * math.radians(abs(step))
        handle = 4.0 / 3.0 * math.tan(math.radians(abs(step)) / 4) * radius
        for _ in range(steps):
            centre = add(pos, mul(right(heading), side * radius))
            next_heading = heading + step
            end = sub(centre, mul(right(next_heading), side * radius))
            end[1] = pos[1] + rise / steps
            curves.append(Curve(pos, heading, end, next_heading, handle, rise / steps / run, side * bank, radius))
            pos, heading = end, next_heading
    return curves, pos, heading


def knot_tangent(heading, grade, handle):
    return mul(add(forward(heading), [0, grade, 0]), handle)


def road_knots(curves):
    knots = []
    for i in range(len(curves) + 1):
        before = curves[i - 1] if i > 0 else None
        after = curves[i] if i < len(curves) else None
        heading = after.h0 if after else before.h1
        pos = after.p0 if after else before.p1
        grades = [c.grade for c in (before, after) if c]
        grade = sum(grades) / len(grades)
        banks = [c.bank for c in (before, after) if c]
        if len(banks) == 2 and banks[0] * banks[1] > 0:
            bank = (banks[0] + banks[1]) / 2
        else:
            bank = sum(banks) / 2  # half the bank where a curve begins or ends
        tangent_in = mul(knot_tangent(heading, grade, before.handle), -1) if before else [0, 0, 0]
        tangent_out = knot_tangent(heading, grade, after.handle) if after else [0, 0, 0]
        knots.append({"position": rounded(pos), "tangentIn": rounded(tangent_in), "tangentOut": rounded(tangent_out),
                      "rotation": rounded(rotation(heading, -math.degrees(math.atan(grade)), -bank), 6)})
    return knots


def bezier(knots, i, u):
    a, b = knots[i], knots[i + 1]
    p0 = a["position"]
    p1 = add(p0, a["tangentOut"])
    p3 = b["position"]
    p2 = add(p3, b["tangentIn"])
    w = [(1 - u) ** 3, 3 * u * (1 - u) ** 2, 3 * u * u * (1 - u), u ** 3]
    return [w[0] * p0[k] + w[1] * p1[k] + w[2] * p2[k] + w[3] * p3[k] for k in range(3)]


class Sample:
    def __init__(self, pos, heading, distance, road, curve):
        self.pos, self.heading, self.distance, self.road, self.curve = pos, heading, distance, road, curve


def heading_of(direction):
    return math.degrees(math.atan2(direction[0], direction[2]))


def sample_track(roads):
    """Points about a metre apart along every road, with the distance along the track."""
    samples = []
    distance = 0.0
    prev = None
    for r, road in enumerate(roads):
        knots = road["knots"]
        start = distance
        for i in range(len(knots) - 1):
            steps = max(8, int(math.ceil(length(sub(knots[i + 1]["position"], knots[i]["position"])))))
            for s in range(steps):
                u = s / steps
                p = bezier(knots, i, u)
                if prev is not None:
                    distance += length(sub(p, prev))
                prev = p
                ahead = sub(bezier(knots, i, u + 0.5 / steps), p)
                samples.append(Sample(p, heading_of(ahead), distance, r, road["curves"][i]))
        end = knots[-1]["position"]  # also the next road's first point
        distance += length(sub(end, prev))
        prev = end
        road["length"] = distance - start
    last = samples[-1]
    samples.append(Sample(prev, last.heading, distance, last.road, last.curve))
    return samples


def check_clearance(level, roads, samples):
    coarse = samples[::3]
    for i, a in enumerate(coarse):
        for b in coarse[i + 1:]:
            gap = roads[a.road]["width"] + roads[b.road]["width"] + CLEARANCE
            if b.distance - a.distance < 3 * gap:
                continue
            dx, dz = a.pos[0] - b.pos[0], a.pos[2] - b.pos[2]
            if dx * dx + dz * dz < gap * gap and abs(a.pos[1] - b.pos[1]) < PASS_HEIGHT:
                sys.exit("Level_%d: the track at %.0f m comes within %.1f m of itself at %.0f m"
                         % (level, a.distance, math.sqrt(dx * dx + dz * dz), b.distance))


def at(samples, distance):
    for s in samples:
        if s.distance >= distance:
            return s
    return samples[-1]


# ---------------------------------------------------------------------------------------------
# The files

def track_template(level, roads):
    children = []
    refs = []
    for k, road in enumerate(roads):
        rid = 10 + k
        width = road["width"]
        side = [width + ROADSIDE_GAP, width + ROADSIDE_GAP + 2]
        children.append({
            "id": rid, "template": "templates/track/Road.json", "name": road["name"],
            "overrides": [
                {"component": "SplineContainer", "fields": {"splines": [{"knots": road["knots"], "closed": False}]}},
                {"component": "SplineRoad", "fields": {"radius": width, "defaultRoadTypeID": road["type"]}},
                {"path": "Surface", "component": "SplineMeshDeformer", "fields": {
                    "repeatCount": max(1, round(road["length"] / PIECE_LENGTH)), "scaleMultiplier": [width, 1, 1]}},
                {"path": "Roadside_L", "component": "SplineObjectPlacer", "fields": {
                    "positionOffsetMin": [-side[1], 0, -4], "positionOffsetMax": [-side[0], 0, 4],
                    "seed": level * 100 + 2 * k + 1}},
                {"path": "Roadside_R", "component": "SplineObjectPlacer", "fields": {
                    "positionOffsetMin": [side[0], 0, -4], "positionOffsetMax": [side[1], 0, 4],
                    "seed": level * 100 + 2 * k + 2}},
            ]})
        refs.append({"ref": rid, "component": "SplineRoad"})
    children.append({"id": 90, "name": "Trip", "components": [
        {"id": 91, "type": "SplineTrip", "fields": {"roads": refs}}]})
    children.append({"id": 95, "name": "TrackMerger", "components": [
        {"id": 96, "type": "SplineContainer"},
        {"id": 97, "type": "SplineTripMerger", "fields": {"sourceTrip": {"ref": 91}, "mergedContainer": {"ref": 96}}}]})
    return {"root": {"id": 1, "name": "Track", "children": children}}


def entity(name, prefab, position, heading, scale=None, config=None):
    e = {"name": name, "prefab": {"asset": prefab}}
    if config:
        e["configAsset"] = {"asset": config}
    e["position"] = rounded(position, 3)
    e["rotation"] = rounded(rotation(heading), 6)
    if scale:
        e["scale"] = rounded(scale, 3)
    return e


def level_entities(level, roads, samples):
    total = samples[-1].distance
    start = samples[0]
    width0 = roads[0]["width"]
    out = [
        entity("Track", "levels/tracks/Level_%d_Track.json" % level, [0, 0, 0], 0),
        entity("Racers", "templates/level/StartGrid.json", start.pos, start.heading,
               config="levels/configs/RacersOnTrack.json"),
    ]
    gate = at(samples, 24)
    out.append(entity("StartGate", "templates/props/Gate.json", gate.pos, gate.heading, [2 * width0 + 3, 1, 1]))

    # A ramp on each jump straight, with coins along the flight from a spawner a run-up before it.
    jumps = 0
    ramps = []  # distance along the track of each ramp
    for road in roads:
        for start, ramp in road["jumps"]:
            jumps += 1
            begin = next(x.distance for x in samples if length(sub(x.pos, start)) < 1.5)
            ramps.append(begin + ramp)
            p = at(samples, begin + ramp)
            out.append(entity("Ramp %d" % jumps, "templates/level/JumpRamp.json", p.pos, 0, [2 * road["width"], 1, 1]))
            p = at(samples, begin + ramp - RUN_UP)
            out.append(entity("Coins %d" % jumps, "templates/level/CoinJump.json", p.pos, 0))

    # A billboard outside each sweeping curve, a barrier outside each tight one.
    boards = barriers = 0
    seen = set()
    for s in samples:
        c = s.curve
        if c.radius is None or id(c) in seen:
            continue
        seen.add(id(c))
        mid = at(samples, s.distance + c.radius * math.radians(abs(c.h1 - c.h0)) / 2)
        side = -1 if c.h1 > c.h0 else 1  # the outside of the curve
        width = roads[mid.road]["width"]
        if c.radius >= 100 and boards < 3:
            boards += 1
            p = add(mid.pos, mul(right(mid.heading), side * (width + 12)))
            out.append(entity("Billboard %d" % boards, "templates/props/Billboard.json", p, mid.heading - side * 90))
        elif c.radius < 100:
            barriers += 1
            p = add(mid.pos, mul(right(mid.heading), side * (width + 2.5)))
            out.append(entity("Barrier %d" % barriers, "templates/props/Barrier.json", p, mid.heading, [2, 1, 1]))

    out += hazard_entities(level, roads, samples, ramps)

    finish = at(samples, total - FINISH_BEFORE_END)
    width = roads[finish.road]["width"]
    out.append(entity("FinishZone", "templates/level/FinishZone.json", finish.pos, finish.heading, [2 * width + 4, 1, 1]))
    out.append(entity("FinishGate", "templates/props/Gate.json", finish.pos, finish.heading, [2 * width + 3, 1, 1]))
    return out


def hazard_entities(level, roads, samples, ramps):
    """Hazards every HAZARD_SPACING metres on the straights, clear of the ramps, their coin run-ups
    and the finish; a spot on a curve moves on to the next straight."""
    total = samples[-1].distance
    out = []
    counts = {}
    distance = HAZARD_START
    turn = 0
    while distance < total - FINISH_BEFORE_END - HAZARD_CLEAR:
        s = at(samples, distance)
        near_ramp = any(r - RUN_UP - RAMP_CLEAR < distance < r + RAMP_CLEAR for r in ramps)
        if s.curve.radius is not None or near_ramp:
            distance += 10.0
            continue
        prefab, side = HAZARDS[turn % len(HAZARDS)]
        if (turn // len(HAZARDS)) % 2 == 1:
            side = -side
        turn += 1
        name = os.path.splitext(os.path.basename(prefab))[0]
        counts[name] = counts.get(name, 0) + 1
        width = roads[s.road]["width"]
        p = add(s.pos, mul(right(s.heading), side * width))
        out.append(entity("%s %d" % (name, counts[name]), prefab, p, s.heading))
        distance += HAZARD_SPACING[level]
    return out


def build(level):
    roads = []
    pos, heading = [0.0, 0.0, 0.0], 0.0
    for name, width, road_type, bank, pieces in LEVELS[level]:
        jumps = []
        curves, pos, heading = road_curves(pos, heading, pieces, bank, jumps)
        roads.append({"name": name, "width": width, "type": road_type, "curves": curves, "knots": road_knots(curves),
                      "jumps": jumps})
    samples = sample_track(roads)
    check_clearance(level, roads, samples)
    dump(track_template(level, roads), os.path.join(ROOT, "assets/levels/tracks/Level_%d_Track.json" % level))
    entities = level_entities(level, roads, samples)
    dump({"type": "LevelConfigSO", "name": "Level_%d" % level, "fields": {"entities": entities}},
         os.path.join(ROOT, "assets/levels/Level_%d.json" % level))
    turn = sum(abs(c.h1 - c.h0) for r in roads for c in r["curves"])
    print("Level_%d: %.0f m, %d roads, narrowest %.1f m wide, %.0f degrees of turns, %d entities, drop %.0f m"
          % (level, samples[-1].distance, len(roads), 2 * min(r["width"] for r in roads), turn, len(entities),
             -pos[1]))


# ---------------------------------------------------------------------------------------------
# JSON as the data files keep it: two-space indentation, short arrays and small objects on one line

def _inline(v):
    if isinstance(v, list):
        return all(not isinstance(x, (list, dict)) for x in v)
    return len(v) <= 3 and all(not isinstance(x, (list, dict)) for x in v.values())


def _text(v, indent):
    pad = "  " * indent
    if isinstance(v, dict):
        if indent > 0 and _inline(v):
            return "{" + ", ".join(json.dumps(k) + ": " + _text(x, 0) for k, x in v.items()) + "}"
        return "{\n" + ",\n".join(pad + "  " + json.dumps(k) + ": " + _text(x, indent + 1) for k, x in v.items()) + \
            "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if _inline(v):
            return "[" + ", ".join(_text(x, 0) for x in v) + "]"
        return "[\n" + ",\n".join(pad + "  " + _text(x, indent + 1) for x in v) + "\n" + pad + "]"
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        return str(int(v)) if v == int(v) else repr(v)
    return json.dumps(v, ensure_ascii=False)


def dump(doc, path):
    with open(path, "w") as f:
        f.write(_text(doc, 0) + "\n")


if __name__ == "__main__":
    for n in sorted(LEVELS):
        build(n)
