#!/usr/bin/env python3
"""Writes flat collider meshes for the roads of a level, laid along the roads' splines.

Usage: scripts/road_surface_meshes.py [level] [out-prefix] [margin]
  level       asset path of the level template (default levels/TrackTestLevel.json)
  out-prefix  asset path prefix of the written meshes (default meshes/DemoRaceRoad_)
  margin      metres of surface beyond each road's half-width (default 1.5)

One mesh per road (meshes/DemoRaceRoad_<road>.json), for the demo race until the level's roads
carry deformed road meshes of their own: rows about ROW_SPACING apart along every curve of the
road's splines in order (a spline that starts where the one before ends continues the surface),
COLUMNS vertices across each row, as wide as the road's radius at that curve (its knot segment's
radius on a segmented road) plus the margin, banked by the knots' up vectors as the splines blend
them (smoothstep-eased spherical blend by the fraction of the curve's length). Where two roads or
two splines meet and their knot rotations differ, the surface eases from one up vector into the
other over JOINT_BLEND metres, so that no step is left at its edges. The meshes are in the level's
frame: the roads of the test level sit at its origin unturned. Finer rows and columns cost the
physics step time (capsule contacts and sweeps against more triangles) for no smoother ride.
"""

import json
import math
import os
import sys

ROW_SPACING = 6.0  # metres between rows along a curve
COLUMNS = 5        # vertices across a row
JOINT_BLEND = 20.0  # metres after a joint over which the previous up vector eases into the curve's own


def add(a, b): return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]
def sub(a, b): return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]
def mul(a, s): return [a[0] * s, a[1] * s, a[2] * s]
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def length(a): return math.sqrt(dot(a, a))


def unit(a):
    n = length(a)
    return [0.0, 0.0, 0.0] if n <= 1e-5 else mul(a, 1.0 / n)


def rotate(q, v):
    x, y, z, w = q
    n = math.sqrt(x * x + y * y + z * z + w * w) or 1.0
    x, y, z, w = x / n, y / n, z / n, w / n
    u = [x, y, z]
    t = mul(cross(u, v), 2.0)
    return add(add(v, mul(t, w)), cross(u, t))


def slerp(a, b, f):
    c = max(-1.0, min(1.0, dot(a, b)))
    angle = math.acos(c)
    if angle < 1e-6:
        return unit(add(mul(a, 1 - f), mul(b, f)))
    s = math.sin(angle)
    return add(mul(a, math.sin((1 - f) * angle) / s), mul(b, math.sin(f * angle) / s))


def bezier(p0, p1, p2, p3, u):
    v = 1 - u
    return add(add(mul(p0, v * v * v), mul(p1, 3 * v * v * u)), add(mul(p2, 3 * v * u * u), mul(p3, u * u * u)))


def bezier_derivative(p0, p1, p2, p3, u):
    v = 1 - u
    return add(add(mul(sub(p1, p0), 3 * v * v), mul(sub(p2, p1), 6 * v * u)), mul(sub(p3, p2), 3 * u * u))


def curve_rows(k0, k1, half_width, joint_up=None):
    """(position, left, up, half width) rows along the curve from knot k0 to knot k1, evenly spaced by
    length. With joint_up (the up vector where the surface before this curve ends), the rows' up
    vectors start from it and ease into the curve's own over JOINT_BLEND metres, so that a knot
    rotation that jumps at a joint of two roads leaves no step at the surface's edges."""
    p0, p3 = k0["position"], k1["position"]
    p1, p2 = add(p0, k0.get("tangentOut", [0, 0, 0])), add(p3, k1.get("tangentIn", [0, 0, 0]))
    # Length table over the curve's own parameter.
    n = 400
    us = [i / n for i in range(n + 1)]
    pts = [bezier(p0, p1, p2, p3, u) for u in us]
    dist = [0.0]
    for i in range(1, len(pts)):
        dist.append(dist[-1] + length(sub(pts[i], pts[i - 1])))
    total = dist[-1]
    if total < 1e-3:
        return [], 0.0
    up0 = unit(rotate(k0.get("rotation", [0, 0, 0, 1]), [0, 1, 0]))
    up1 = unit(rotate(k1.get("rotation", [0, 0, 0, 1]), [0, 1, 0]))
    rows = []
    count = max(1, math.ceil(total / ROW_SPACING))
    j = 0
    for r in range(count + 1):
        s = total * r / count
        while j < n - 1 and dist[j + 1] < s:
            j += 1
        span = dist[j + 1] - dist[j]
        u = us[j] + (us[j + 1] - us[j]) * ((s - dist[j]) / span if span > 0 else 0)
        f = s / total
        up = unit(slerp(up0, up1, f * f * (3 - 2 * f)))
        if joint_up is not None and s < JOINT_BLEND:
            b = s / JOINT_BLEND
            up = unit(slerp(joint_up, up, b * b * (3 - 2 * b)))
        tangent = unit(bezier_derivative(p0, p1, p2, p3, u))
        if tangent == [0.0, 0.0, 0.0]:
            tangent = unit(sub(p3, p0))
        left = unit(cross(tangent, up))  # tangent x up points to the left of travel
        up = unit(cross(left, tangent))  # square to the tangent, so the rows lie flat across
        rows.append((bezier(p0, p1, p2, p3, u), left, up, half_width))
    return rows, total


def road_radius_of_curve(road, spline, curve):
    # Segments range over knots of the road's first spline; its other splines take the road-wide radius.
    if road.get("useSegmentedRadius") and spline == 0:
        for seg in road.get("radiusSegments", []):
            if seg["knotIndexStart"] <= curve < seg["knotIndexEnd"]:
                return seg["radius"]
    return road.get("radius", 5)


def build_mesh(name, splines, road, margin, before=None):
    """The mesh document and the last row of its surface. `before` is the last row of the road
    before this one in the trip, whose up vector the surface starts from where the two meet."""
    strips = []  # runs of rows; a curve that starts away from the last row starts a new run
    curves = [(s, knots, c) for s, knots in enumerate(splines) for c in range(len(knots) - 1)]
    for s, knots, c in curves:
        rows = strips[-1] if strips else None
        joins = rows and length(sub(rows[-1][0], knots[c]["position"])) < 1e-3
        joint_up = rows[-1][2] if joins and c == 0 else None
        if not strips and before and length(sub(before[0], knots[c]["position"])) < 1e-3:
            joint_up = before[2]
        curve, _ = curve_rows(knots[c], knots[c + 1], road_radius_of_curve(road, s, c) + margin, joint_up)
        if not curve:
            continue
        if joins:
            # The knot shared by two curves: one row, as wide as the wider of them.
            last = rows.pop()
            curve[0] = (curve[0][0], curve[0][1], curve[0][2], max(last[3], curve[0][3]))
            rows.extend(curve)
        else:
            strips.append(curve)
    vertices, normals, uv, indices = [], [], [], []
    for rows in strips:
        first = len(vertices) // 3
        for i, (p, left, up, w) in enumerate(rows):
            for c in range(COLUMNS):
                off = -w + 2 * w * c / (COLUMNS - 1)
                vertices.extend(add(p, mul(left, off)))
                normals.extend(up)
                uv.extend([c / (COLUMNS - 1), i / max(1, len(rows) - 1)])
        for i in range(len(rows) - 1):
            for c in range(COLUMNS - 1):
                a = first + i * COLUMNS + c
                b, a2 = a + 1, a + COLUMNS
                indices.extend((a, a2, b, b, a2, b + COLUMNS))
    # Check the winding against the rows' up vector once, and flip every face when it is backwards.
    va, vb, vc = (vertices[3 * k:3 * k + 3] for k in indices[:3])
    if dot(cross(sub(vb, va), sub(vc, va)), strips[0][0][2]) < 0:
        for t in range(0, len(indices), 3):
            indices[t + 1], indices[t + 2] = indices[t + 2], indices[t + 1]
    r4 = lambda xs: [round(x, 4) + 0.0 for x in xs]
    return strips[-1][-1], {
        "type": "Mesh",
        "name": name,
        "fields": {"vertices": r4(vertices), "normals": r4(normals), "uv": r4(uv), "subMeshes": [{"indices": indices}]},
    }


def dump(doc):
    # The data files' layout: two-space indentation, arrays of plain values on one line.
    def fmt(v, ind):
        pad = "  " * ind
        if isinstance(v, dict):
            items = [f'{pad}  "{k}": {fmt(x, ind + 1)}' for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list) and any(isinstance(x, (dict, list)) for x in v):
            return "[\n" + ",\n".join(pad + "  " + fmt(x, ind + 1) for x in v) + "\n" + pad + "]"
        return json.dumps(v)
    return fmt(doc, 0) + "\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    level = sys.argv[1] if len(sys.argv) > 1 else "levels/TrackTestLevel.json"
    prefix = sys.argv[2] if len(sys.argv) > 2 else "meshes/DemoRaceRoad_"
    margin = float(sys.argv[3]) if len(sys.argv) > 3 else 1.5
    doc = json.load(open(os.path.join(root, level)))
    last_row = None  # of the road before, in the level's order (the trip's order in the test level)
    for obj in doc["root"].get("children", []):
        comps = {c["type"]: c for c in obj.get("components", [])}
        if "SplineRoad" not in comps or "SplineContainer" not in comps:
            continue
        if obj.get("position") or obj.get("rotation") or obj.get("euler"):
            sys.exit(f"{obj['name']}: roads away from the level's origin are not supported")
        road = comps["SplineRoad"].get("fields", {})
        splines = [spline["knots"] for spline in comps["SplineContainer"]["fields"]["splines"]]
        name = prefix.split("/")[-1] + obj["name"].replace("Road_", "")
        path = os.path.join(root, prefix + obj["name"].replace("Road_", "") + ".json")
        last_row, mesh = build_mesh(name, splines, road, margin, last_row)
        with open(path, "w") as f:
            f.write(dump(mesh))
        print("wrote", os.path.relpath(path, root))


if __name__ == "__main__":
    main()
