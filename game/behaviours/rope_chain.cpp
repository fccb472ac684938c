/*
 * Moves, constrains and draws a rope held as a plain vector of points; nothing is kept here
 * between calls. In a step Integrate moves the points first, then ApplyBridgeConstraint is
 * repeated to bring neighbours back toward the rest length. Velocity exists only as posNow minus
 * posOld, so each position correction also changes the next step's speed.
 */
#include "game/behaviours/rope_chain.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace rope {
namespace {

constexpr float kTurnableSqr = 1e-4f;       // shorter rope directions do not turn an end point
constexpr float kEaseShare = 0.1f;          // share of the remaining turn per pass
constexpr float kNearestWayDegrees = 90;    // beyond this the end point looks along the rope's other way

void TurnAlong(engine::Transform& point, const Vec3& dir, Turn turn) {
  // The limit is a squared length, so directions up to 0.01 m leave the rotation as it is.
  if (glm::dot(dir, dir) <= kTurnableSqr) return;
  Quat goal = math::LookRotation(dir, math::kUp);
  if (turn == Turn::Snap) {
    point.setRotation(goal);
    return;
  }
  const Quat current = point.rotation();
  // A level end point 120 degrees off the rope is only 60 off the reversed direction, so it takes
  // that goal and turns 6 degrees in this pass.
  if (math::Angle(current, goal) > kNearestWayDegrees) goal = math::LookRotation(-dir, math::kUp);
  point.setRotation(math::Slerp(current, goal, kEaseShare));
}

}  // namespace

void Integrate(Chain& points, size_t first, size_t last, float dt) {
  const Vec3 gravity(0, kGravity * dt, 0);
  for (size_t i = first; i < last && i < points.size(); ++i) {
    RopeSegment& p = points[i];
    const Vec3 velocity = p.posNow - p.posOld;
    // The velocity must be read before this line, and posOld saved before posNow moves, or the
    // motion is lost.
    p.posOld = p.posNow;
    p.posNow += velocity + gravity;
  }
}

Vec3 PairCorrection(const Vec3& a, const Vec3& b, float restLength) {
  const Vec3 apart = a - b;
  const float d = glm::length(apart);
  if (d <= math::kNormalizeEpsilon) return Vec3(0.0f);  // coincident points have no direction
  // Too long: toward a (b is pulled in); too short: away from a (b is pushed out).
  const Vec3 dir = d > restLength ? apart / d : -apart / d;
  // On one axis with a at 0, b at 3 and rest length 1 the result is -2; half shares then put a at
  // 1 and b at 2.
  return dir * std::fabs(d - restLength);
}

void ApplyBridgeConstraint(Chain& points, float restLength, const End& start, const End& end, Turn turn) {
  const size_t n = points.size();
  if (n == 0) return;
  if (start.pinned()) points[0].posNow = start.point->position();
  if (start.point && !start.fixRotation && n >= 2) TurnAlong(*start.point, points[1].posNow - points[0].posNow, turn);
  if (end.pinned()) points[n - 1].posNow = end.point->position();
  if (end.point && !end.fixRotation && n >= 2) TurnAlong(*end.point, points[n - 2].posNow - points[n - 1].posNow, turn);

  // Pairs are corrected in place, so fixing one pair disturbs the one before it; that is why
  // several passes are needed. A pinned end skips its half, and its neighbour still moves by only
  // half the error.
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3 c = PairCorrection(points[i].posNow, points[i + 1].posNow, restLength);
    if (!(i == 0 && start.pinned())) points[i].posNow -= c * 0.5f;
    if (!(i + 1 == n - 1 && end.pinned())) points[i + 1].posNow += c * 0.5f;
  }

  // Written after the sweep, so a carried transform gets the corrected end.
  if (start.carried()) start.point->setPosition(points[0].posNow);
  if (end.carried()) end.point->setPosition(points[n - 1].posNow);
}

Chain StraightPoints(const Vec3& a, const Vec3& b, int count) {
  Chain points;
  if (count <= 0) return points;
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Three points give t 0, 0.5 and 1; a single point would otherwise divide by zero.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    points.emplace_back(a + (b - a) * t);
  }
  return points;
}

Chain BridgeLayout(const Vec3& own, const End& start, const End& end, float restLength, int count) {
  const Vec3 a = start.pinned() ? start.point->position() : own;
  const Vec3 b = end.pinned() ? end.point->position() : a - Vec3(0, restLength * static_cast<float>(count), 0);
  return StraightPoints(a, b, count);
}

float DistancePointToLine(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  const float lengthSqr = glm::dot(ab, ab);
  // The clamp keeps the nearest point on the segment: for p (5,3), a (0,0), b (4,0), t is 1.25,
  // becomes 1, and the distance is about 3.16.
  const float t = lengthSqr > 0 ? math::Clamp01(glm::dot(p - a, ab) / lengthSqr) : 0.0f;
  return glm::length(p - (a + ab * t));
}

int FindStrokePoint(const Chain& points, const engine::Camera& camera, const Vec2& a, const Vec2& b, float tolerance) {
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3 screen = camera.WorldToScreenPoint(points[i].posNow);
    if (DistancePointToLine(Vec2(screen.x, screen.y), a, b) < tolerance) return static_cast<int>(i);
  }
  return -1;
}

void Draw(engine::LineRenderer& line, const Chain& points, float width) {
  line.startWidth = width;
  line.endWidth = width;
  std::vector<Vec3> positions;
  positions.reserve(points.size());
  for (const RopeSegment& p : points) positions.push_back(p.posNow);
  line.SetPositions(std::move(positions));
}

}  // namespace rope
