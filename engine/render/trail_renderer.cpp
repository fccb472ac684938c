/*
 * Records where the object has been as a list of time-stamped world-space points. A frame step
 * registered while the component is enabled ages the list and extends it, and the bounds are
 * computed from the points on request.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace engine {

double TrailRenderer::now() const { return world().time().time; }

void TrailRenderer::OnEnable() { step_ = world().AddFrameStep(FramePhase::AfterLateUpdate, this, [this] { Advance(); }); }

// The points stay in the list; their age comes from the clock, so outdated ones go at the first
// Advance after enabling again.
void TrailRenderer::OnDisable() {
  world().RemoveFrameStep(step_);
  step_ = 0;
}

void TrailRenderer::Advance() {
  double t = now();
  // Expiry runs even when not emitting, so a stopped trail still fades. With time at 0 or less
  // this empties the list.
  std::erase_if(points_, [&](const Point& p) { return t - p.born >= time; });
  if (!emitting || time <= 0) return;
  Vec3 here = transform().position();
  // Distance counts from the newest point, not the last frame: with 0.1, two moves of 0.06 along a
  // line add a point after the second.
  if (points_.empty() || math::Distance(points_.back().position, here) >= minVertexDistance) points_.push_back({here, t});
}

void TrailRenderer::AddPosition(const Vec3& position) { points_.push_back({position, now()}); }

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return points_[static_cast<size_t>(index)].position;
}

std::vector<Vec3> TrailRenderer::GetPositions() const {
  std::vector<Vec3> out;
  out.reserve(points_.size());
  for (const Point& p : points_) out.push_back(p.position);
  return out;
}

Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Bounds(transform().position(), Vec3(0.0f));
  Bounds b(points_[0].position, Vec3(0.0f));
  for (const Point& p : points_) b.Encapsulate(p.position);
  // Points have no thickness, so the box grows by the wider end's width.
  b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
  return b;
}

Bounds TrailRenderer::localBounds() const {
  Bounds world = bounds();
  // Boxes the world box again in local space, so under rotation the result can be larger than a
  // tight fit around the points.
  return TransformBounds(transform().worldToLocalMatrix(), world);
}

void TrailRenderer::Bind(TypeBuilder<TrailRenderer>& t) {
  t.Field("time", &TrailRenderer::time);
  t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.Field("startWidth", &TrailRenderer::startWidth);
  t.Field("endWidth", &TrailRenderer::endWidth);
  t.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
  t.Field("startColor", &TrailRenderer::startColor);
  t.Field("endColor", &TrailRenderer::endColor);
  t.Field("emitting", &TrailRenderer::emitting);
  t.Property("positionCount", &TrailRenderer::positionCount);
  t.Method("Clear", &TrailRenderer::Clear);
  t.Method("AddPosition", &TrailRenderer::AddPosition, {"position"});
}

SKATE_REGISTER_TYPE(TrailRenderer)

}  // namespace engine
