/*
 * Edits a polyline's points by index and computes the boxes that enclose it. Both box queries pass
 * through one helper, which wraps a list of points and then widens the result by the line's
 * thickness. They differ in the frame the points are in when they reach it: the stored points stay
 * in the space that useWorldSpace selects and are converted only on the way into a box.
 */
#include "engine/render/line_renderer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

Bounds AroundPoints(const std::vector<Vec3>& points, float halfWidth) {
  if (points.empty()) return Bounds();
  // Starting from the first point rather than a default box keeps the origin out of the result
  // when the line lies elsewhere.
  Bounds b(points[0], Vec3(0.0f));
  for (const Vec3& p : points) b.Encapsulate(p);
  b.Expand(2.0f * halfWidth);
  return b;
}

}  // namespace

// The clamp comes before the cast, because a negative int would become a huge size_t.
void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count)), Vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(fmt::format("LineRenderer '{}': point {} is outside its {} points.", name(), index, positionCount()), this);
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return positions[static_cast<size_t>(index)];
}

Bounds LineRenderer::localBounds() const {
  // Half of the wider end: widths 1 and 3 with a multiplier of 2 give 0.5 * 3 * 2 = 3.
  float half = 0.5f * std::max(startWidth, endWidth) * widthMultiplier;
  if (!useWorldSpace) return AroundPoints(positions, half);
  std::vector<Vec3> local;
  local.reserve(positions.size());
  for (const Vec3& p : positions) local.push_back(transform().InverseTransformPoint(p));
  return AroundPoints(local, half);
}

Bounds LineRenderer::bounds() const {
  // World points are enclosed directly, without the detour through a local box.
  if (!useWorldSpace) return Renderer::bounds();
  return AroundPoints(positions, 0.5f * std::max(startWidth, endWidth) * widthMultiplier);
}

void LineRenderer::Bind(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions);
  t.Field("startWidth", &LineRenderer::startWidth);
  t.Field("endWidth", &LineRenderer::endWidth);
  t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
  t.Field("startColor", &LineRenderer::startColor);
  t.Field("endColor", &LineRenderer::endColor);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Field("loop", &LineRenderer::loop);
  t.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::setPositionCount);
  t.Method("SetPosition", &LineRenderer::SetPosition, {"index", "position"});
  t.Method("GetPosition", &LineRenderer::GetPosition, {"index"});
}

SKATE_REGISTER_TYPE(LineRenderer)

}  // namespace engine
