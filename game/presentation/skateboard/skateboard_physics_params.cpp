/*
 * Each frame measures how far the body's sideways speed departs from its running mean, maps that
 * one deviation over two ranges, and eases each signal toward its result before raising its event.
 */
#include "game/presentation/skateboard/skateboard_physics_params.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"

namespace skate {

namespace {
// At a steady speed about 37 % of the deviation is left after 1000 frames (0.999 to the power
// 1000).
constexpr float kMeanRate = 0.001f;    // share of the deviation the mean takes up each frame
constexpr float kSignalRate = 0.1f;    // share of the way to the target each frame
}  // namespace

float SkateboardPhysicsParams::MapDeviation(float deviation, const engine::Vec2& range) {
  // Ends that meet would make the division below divide by zero.
  if (range.x == range.y) return -2;
  const float t = (deviation - range.x) / (range.y - range.x);
  // Over -0.1..0.1 a deviation of 0 gives t = 0.5 and a result of 0; 0.05 gives 0.75 and 1.
  return t < 0 ? -2 : std::min(t, 1.0f) * 4 - 2;
}

void SkateboardPhysicsParams::OnUpdate() {
  if (!rb || !board) return;
  // Taken before the mean moves, so both signals work from the same deviation.
  const float d = rb->velocity().x - fx;
  fx += d * kMeanRate;
  AngleDelta += (MapDeviation(d, fxRange) - AngleDelta) * kSignalRate;
  OnAngleDelta(AngleDelta);
  DriftX += (MapDeviation(d, driftFxRange) - DriftX) * kSignalRate;
  OnDriftX(DriftX);
}

void SkateboardPhysicsParams::Bind(engine::TypeBuilder<SkateboardPhysicsParams>& t) {
  t.Field("rb", &Self::rb);
  t.Field("board", &Self::board);
  t.Field("fxRange", &Self::fxRange);
  t.Field("driftFxRange", &Self::driftFxRange);
  t.Event("OnAngleDelta", &Self::OnAngleDelta);
  t.Event("OnDriftX", &Self::OnDriftX);
  t.Field("AngleDelta", &Self::AngleDelta).Private();
  t.Field("DriftX", &Self::DriftX).Private();
  t.Field("fx", &Self::fx).Private();
}

SKATE_REGISTER_TYPE(SkateboardPhysicsParams)

}  // namespace skate
