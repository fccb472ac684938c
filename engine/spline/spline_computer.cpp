/*
 * Turns a list of control points, stored in world or local space, into evenly stepped samples
 * along the curve through them. The setters change the points or settings and call Touch; OnUpdate
 * calls Rebuild when dirty_ is set or when the transform has moved under local points. Rebuild and
 * Evaluate share SampleSegment, but Evaluate works from the current points at each call and does
 * not read the cached samples.
 */
#include "engine/spline/spline_computer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflect/accessor_field.h"
#include "engine/reflect/type_builder.h"
#include "engine/spline/bezier_curve.h"

namespace engine {

SKATE_DEFINE_ENUM(SplineSpace, World, Local)
SKATE_DEFINE_ENUM(SplineInterpolation, Bezier, Linear)

void SplineSample::Bind(TypeBuilder<SplineSample>& t) {
  t.ValueType();
  t.Field("position", &SplineSample::position);
  t.Field("direction", &SplineSample::direction);
  t.Field("normal", &SplineSample::normal);
  t.Field("size", &SplineSample::size);
  t.Field("color", &SplineSample::color);
  t.Field("percent", &SplineSample::percent);
}

SKATE_REGISTER_TYPE(SplineSample)

void SplineComputer::setSpace(SplineSpace space) {
  if (space == space_) return;
  // The points are converted while space_ still names the old space, so an attached spline keeps
  // its place in the world.
  for (SplinePoint& p : points_) p = Convert(p, space_, space);
  space_ = space;
  Touch();
}

void SplineComputer::setInterpolation(SplineInterpolation interpolation) {
  interpolation_ = interpolation;
  Touch();
}

void SplineComputer::setSampleRate(int rate) {
  // Rebuild divides by the rate, so it must stay at least 1.
  sampleRate_ = std::max(1, rate);
  Touch();
}

SplinePoint SplineComputer::Convert(const SplinePoint& p, SplineSpace from, SplineSpace to) const {
  // Without a transform there is nothing to convert by, and the point comes back unchanged in
  // either direction.
  if (from == to || !attached()) return p;
  SplinePoint q = p;
  const Transform& t = transform();
  if (to == SplineSpace::World) {
    q.position = t.TransformPoint(p.position);
    // The tangents are control points with positions of their own, not offsets from the point as
    // in BezierKnot, so they take the translation too. Only the normal is carried as a direction.
    q.tangent = t.TransformPoint(p.tangent);
    q.tangent2 = t.TransformPoint(p.tangent2);
    q.normal = math::Normalized(t.TransformDirection(p.normal));
  } else {
    q.position = t.InverseTransformPoint(p.position);
    q.tangent = t.InverseTransformPoint(p.tangent);
    q.tangent2 = t.InverseTransformPoint(p.tangent2);
    q.normal = math::Normalized(t.InverseTransformDirection(p.normal));
  }
  return q;
}

std::vector<SplinePoint> SplineComputer::GetPoints(SplineSpace in) const {
  std::vector<SplinePoint> out;
  out.reserve(points_.size());
  for (const SplinePoint& p : points_) out.push_back(Convert(p, space_, in));
  return out;
}

void SplineComputer::SetStoredPoints(std::vector<SplinePoint> points) {
  // Takes the points as already being in space_; SetPoints is the one that converts.
  points_ = std::move(points);
  Touch();
}

void SplineComputer::SetPoints(std::vector<SplinePoint> points, SplineSpace in) {
  for (SplinePoint& p : points) p = Convert(p, in, space_);
  points_ = std::move(points);
  Touch();
}

SplinePoint SplineComputer::GetPoint(int index, SplineSpace in) const {
  if (points_.empty()) return SplinePoint();
  // Reading clamps the index to the nearest point, while SetPoint ignores an index out of range.
  return Convert(points_[static_cast<size_t>(std::clamp(index, 0, pointCount() - 1))], space_, in);
}

void SplineComputer::SetPoint(int index, const SplinePoint& point, SplineSpace in) {
  if (index < 0 || index >= pointCount()) return;
  points_[static_cast<size_t>(index)] = Convert(point, in, space_);
  Touch();
}

// Leaves percent to the caller, since a segment does not know its place in the whole spline.
SplineSample SplineComputer::SampleSegment(const SplinePoint& a, const SplinePoint& b, float u) const {
  SplineSample s;
  Vec3 dir;
  if (interpolation_ == SplineInterpolation::Linear) {
    s.position = math::LerpUnclamped(a.position, b.position, u);
    dir = math::Normalized(b.position - a.position);
  } else {
    // The segment leaves a by its tangent2 and reaches b by its tangent.
    BezierCurve curve{a.position, a.tangent2, b.tangent, b.position};
    s.position = curve.Position(u);
    dir = curve.Direction(u);
  }
  if (math::IsZero(dir)) dir = math::kForward;  // two points on one spot
  s.direction = dir;
  // The normal blends between the points' and is then squared to the direction.
  Vec3 n = math::Slerp(math::Normalized(a.normal), math::Normalized(b.normal), u);
  // Removing the part along dir makes the normal square to it. If nothing is left, the normal was
  // parallel to dir and up is squared to dir instead, or forward when dir is itself nearly
  // vertical and up would vanish the same way.
  n = math::Normalized(n - glm::dot(n, dir) * dir);
  if (math::IsZero(n)) n = math::Normalized(math::Cross(dir, math::Cross(std::fabs(dir.y) < 0.99f ? math::kUp : math::kForward, dir)));
  s.normal = n;
  s.size = math::LerpUnclamped(a.size, b.size, u);
  s.color = Color(math::LerpUnclamped(a.color.r, b.color.r, u), math::LerpUnclamped(a.color.g, b.color.g, u),
                  math::LerpUnclamped(a.color.b, b.color.b, u), math::LerpUnclamped(a.color.a, b.color.a, u));
  return s;
}

SplineSample SplineComputer::Evaluate(float percent) const {
  const int n = pointCount();
  if (n == 0) return SplineSample();
  if (n == 1) {
    SplinePoint p = GetPoint(0);
    return SampleSegment(p, p, 0.0f);
  }
  const float p = std::isnan(percent) ? 0.0f : math::Clamp01(percent);
  // Percent is uniform by segment, not by length: with 5 points, 0.6 gives x = 2.4, which is
  // segment 2 at u = 0.4. At 1 the cap picks the last segment with u = 1.
  const float x = p * static_cast<float>(n - 1);
  const int i = std::min(static_cast<int>(x), n - 2);
  SplineSample s = SampleSegment(GetPoint(i), GetPoint(i + 1), x - static_cast<float>(i));
  s.percent = p;
  return s;
}

void SplineComputer::Rebuild() {
  dirty_ = false;
  // Remembers the frame these samples were made in, for OnUpdate to compare against.
  sampledFrame_ = attached() ? transform().localToWorldMatrix() : Mat4(1.0f);
  samples_.clear();
  const std::vector<SplinePoint> world = GetPoints(SplineSpace::World);
  const int n = static_cast<int>(world.size());
  if (n == 1) {
    samples_.push_back(SampleSegment(world[0], world[0], 0.0f));
  } else if (n > 1) {
    samples_.reserve(static_cast<size_t>((n - 1) * sampleRate_ + 1));
    for (int i = 0; i + 1 < n; ++i) {
      // Stops short of u = 1 because that point is the next segment's first sample; the very last
      // one is added after the loops. Four points at a rate of 10 give 3 * 10 + 1 = 31 samples.
      for (int j = 0; j < sampleRate_; ++j) {
        float u = static_cast<float>(j) / static_cast<float>(sampleRate_);
        SplineSample s = SampleSegment(world[static_cast<size_t>(i)], world[static_cast<size_t>(i) + 1], u);
        s.percent = (static_cast<float>(i) + u) / static_cast<float>(n - 1);
        samples_.push_back(s);
      }
    }
    SplineSample last = SampleSegment(world[static_cast<size_t>(n) - 2], world[static_cast<size_t>(n) - 1], 1.0f);
    last.percent = 1.0f;
    samples_.push_back(last);
  }
  // Raised last, so listeners find the finished samples; it is raised for an empty spline as well.
  onRebuild.Raise();
}

void SplineComputer::OnCreate() { Rebuild(); }

void SplineComputer::OnUpdate() {
  // Points stored in world space do not follow the transform, so only local ones need the matrix
  // comparison.
  if (dirty_ || (space_ == SplineSpace::Local && transform().localToWorldMatrix() != sampledFrame_)) Rebuild();
}

void SplineComputer::Bind(TypeBuilder<SplineComputer>& t) {
  // The data files carry the points as stored, in the space stored with them.
  t.Field("space", &SplineComputer::space_);
  AccessorField<SplineInterpolation>(t, "interpolation", &SplineComputer::interpolation,
                                     &SplineComputer::setInterpolation);
  AccessorField<int>(t, "sampleRate", &SplineComputer::sampleRate, &SplineComputer::setSampleRate);
  // Goes through SetStoredPoints, so the points are taken without conversion but still reach
  // Touch.
  AccessorField<std::vector<SplinePoint>>(t, "points", &SplineComputer::storedPoints, &SplineComputer::SetStoredPoints);
  t.Method("GetPoints", &SplineComputer::GetPoints, {"space"}).Defaults({Box(SplineSpace::World)});
  t.Method("SetPoints", &SplineComputer::SetPoints, {"points", "space"}).Defaults({Box(SplineSpace::World)});
  t.Method("GetPoint", &SplineComputer::GetPoint, {"index", "space"}).Defaults({Box(SplineSpace::World)});
  t.Method("SetPoint", &SplineComputer::SetPoint, {"index", "point", "space"}).Defaults({Box(SplineSpace::World)});
  t.Method("Rebuild", &SplineComputer::Rebuild);
  t.Method("Evaluate", &SplineComputer::Evaluate, {"percent"});
  t.Method("EvaluatePosition", &SplineComputer::EvaluatePosition, {"percent"});
  t.Event("onRebuild", &SplineComputer::onRebuild);
}

SKATE_REGISTER_TYPE(SplineComputer)

}  // namespace engine
