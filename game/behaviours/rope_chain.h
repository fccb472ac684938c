#pragma once
// The point model shared by the rope bridges: position (Verlet) integration under a light gravity,
// the neighbour distance corrections with pinned and carried end points, straight lay-out, drawing,
// and finding the point a screen-space stroke crosses. Every function copes with chains of any length,
// down to none: a one-point chain has no pairs and no direction to turn an end point along.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "game/behaviours/rope_segment.h"

namespace engine {
class Camera;
class LineRenderer;
}  // namespace engine

namespace rope {

inline constexpr int kConstraintPasses = 50;      // neighbour sweeps per fixed step and per set-up
inline constexpr float kGravity = -1.5f;          // m/s: added per step, scaled by the step length only
inline constexpr float kCutPixelsPerMetre = 50;   // cut tolerance in pixels per metre of rest length

using Chain = std::vector<RopeSegment>;

// One end of a bridge: pinned when its point is set and static (the rope end sits on the point),
// carried when its point is set and not static (the point is put on the rope end after each pass).
struct End {
  engine::Transform* point = nullptr;
  bool isStatic = true;
  bool fixRotation = true;
  bool pinned() const { return point && isStatic; }
  bool carried() const { return point && !isStatic; }
};

// How an end point whose rotation is free is turned to look along the rope.
enum class Turn {
  Snap,           // straight onto the look rotation
  EaseNearestWay  // a tenth of the way per pass, toward whichever rope direction is within 90 degrees
};

// Verlet step of points [first, last) (last exclusive).
void Integrate(Chain& points, size_t first, size_t last, float dt);

// The correction that brings the pair (a, b) to the rest length: b += c pulls or pushes b alone by the
// whole error, a -= c / 2 and b += c / 2 share it.
engine::Vec3 PairCorrection(const engine::Vec3& a, const engine::Vec3& b, float restLength);

// One constraint pass of a bridge.
void ApplyBridgeConstraint(Chain& points, float restLength, const End& start, const End& end, Turn turn);

// `count` points evenly from a to b (a single point sits on a).
Chain StraightPoints(const engine::Vec3& a, const engine::Vec3& b, int count);
// Where a bridge lays itself out: from the pinned start point (else `own`) to the pinned end point
// (else straight down by count rest lengths).
Chain BridgeLayout(const engine::Vec3& own, const End& start, const End& end, float restLength, int count);

// Distance from p to the segment a-b (to a when the two coincide).
float DistancePointToLine(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b);
// Index of the first point, in index order, that the camera shows closer than `tolerance` pixels to
// the stroke a-b; -1 when none is.
int FindStrokePoint(const Chain& points, const engine::Camera& camera, const engine::Vec2& a, const engine::Vec2& b,
                    float tolerance);

// The line shows every point, `width` wide.
void Draw(engine::LineRenderer& line, const Chain& points, float width);

}  // namespace rope
