#include "game/behaviours/simple_ai_avoid.h"

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The first lane lies this far (as a stick value) toward the side where the racer stands.
constexpr float kFirstLaneMin = 0.2f, kFirstLaneMax = 0.5f;
// A switch goes up to this far (as a stick value) to the other side of the lane origin.
constexpr float kSwitchMax = 0.4f;
// Cast directions must be longer than this (squared) to be taken.
constexpr float kMinCastDirectionSqr = 0.01f;

}  // namespace

void SimpleAIAvoid::OnStart() {
  engine::Transform* root = character.get();
  mover = root ? root->GetComponent<ZIVOMoveWithAccelerationRB>() : nullptr;
  // Without a mover there is no pause flag to read and nobody to steer: the component stays idle
  // rather than steering a racer it cannot see.
  if (!root)
    engine::Log::Warning("[AI] '" + name() + "' has no character; lane avoidance does nothing", this);
  else if (!mover)
    engine::Log::Warning("[AI] '" + root->name() + "' has no ZIVOMoveWithAccelerationRB; lane avoidance does nothing",
                         this);
}

void SimpleAIAvoid::SetCastDirection(Vec3 dir) {
  if (math::SqrMagnitude(dir) > kMinCastDirectionSqr) castDirection = math::Normalized(dir);
}

void SimpleAIAvoid::OnFixedStep() {
  engine::Transform* root = character.get();
  ZIVOMoveWithAccelerationRB* m = mover.get();
  if (!root || !m || m->isPause) return;

  OnRequestAvoidDirection.Raise(root->position());
  if (!laneInitialized && spline_radius > 0) ChooseFirstLane();

  if (raycastFrequency <= 0 || engine::Time::time() >= nextRaycastTime) {
    lastObstacleHit = Cast();
    if (raycastFrequency > 0) nextRaycastTime = engine::Time::time() + 1.0f / raycastFrequency;
  }
  if (lastObstacleHit && !prevObstacleHit) SwitchLane();  // a hit that lasts switches once

  prevObstacleHit = lastObstacleHit;
  joystickInput = Vec2(targetJoystickX, 1);
  OnJoystickGenerated.Raise(Vec2(-targetJoystickX, 1));
}

void SimpleAIAvoid::ChooseFirstLane() {
  const float r = engine::Random::Shared().Range(kFirstLaneMin, kFirstLaneMax);
  laneInitialized = true;
  targetJoystickX = spline_side_dist >= 0 ? r : -r;  // on the centre line: the positive side
}

bool SimpleAIAvoid::Cast() const {
  engine::RaycastHit hit;
  const Vec3 origin = character->position() + Vec3(0, rayYOffset, 0);
  return engine::Physics::SphereCast(origin, raySpacing * 0.5f, castDirection, hit, rayDistance, obstacleLayer);
}

void SimpleAIAvoid::SwitchLane() {
  const float r = engine::Random::Shared().Range(0.0f, kSwitchMax);
  targetJoystickX = targetJoystickX >= 0 ? -r : r;  // 0 counts as the positive side
  engine::Log::Info(fmt::format("[AI] Switch lane → joystickX={:.2f}", targetJoystickX), this);
}

void SimpleAIAvoid::Bind(engine::TypeBuilder<SimpleAIAvoid>& t) {
  using S = SimpleAIAvoid;
  t.Field("character", &S::character).Header("AI Settings");
  t.Field("rayDistance", &S::rayDistance);
  t.Field("raySpacing", &S::raySpacing);
  t.Field("rayYOffset", &S::rayYOffset);
  t.Field("obstacleLayer", &S::obstacleLayer);
  t.Field("raycastFrequency", &S::raycastFrequency)
      .Header("Raycast Optimization")
      .Tooltip("Casts per second; 0 casts in every physics step");
  t.Field("nextRaycastTime", &S::nextRaycastTime);
  t.Field("joystickInput", &S::joystickInput).Header("Joystick Output");

  t.Field("spline_side_dist", &S::spline_side_dist).Private();
  t.Field("spline_radius", &S::spline_radius).Private();
  t.Field("castDirection", &S::castDirection).Private();
  t.Field("targetJoystickX", &S::targetJoystickX).Private();
  t.Field("laneInitialized", &S::laneInitialized).Private();
  t.Field("prevObstacleHit", &S::prevObstacleHit).Private();
  t.Field("lastObstacleHit", &S::lastObstacleHit).Private();
  t.Field("mover", &S::mover).Private();

  t.Event("OnRequestAvoidDirection", &S::OnRequestAvoidDirection);
  t.Event("OnJoystickGenerated", &S::OnJoystickGenerated);

  t.Method("setSplineSideDist", &S::setSplineSideDist, {"dist"});
  t.Method("setSplineRadius", &S::setSplineRadius, {"radius"});
  t.Method("SetCastDirection", &S::SetCastDirection, {"dir"});
}

SKATE_REGISTER_TYPE(SimpleAIAvoid)
