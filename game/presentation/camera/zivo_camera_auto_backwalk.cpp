/*
 * Eases a local position toward a target that the switch moves between the rest position and a
 * point behind it. The switch only sets the target; the frame hook does the moving. The start hook
 * records the rest position and resets the target, so the switch has to come after it.
 */
#include "game/presentation/camera/zivo_camera_auto_backwalk.h"

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void ZivoCameraAutoBackwalk::OnStart() {
  originalLocalPos = transform().localPosition();
  targetLocalPos = originalLocalPos;
}

void ZivoCameraAutoBackwalk::OnUpdate() {
  engine::Transform& self = transform();
  const engine::Vec3 now = self.localPosition();
  // A frame covers a share of the distance left, so the motion slows near the target. At moveSpeed
  // 5 a 0.02 s frame covers 0.1 of it; the clamp keeps a long frame from overshooting.
  self.setLocalPosition(now + (targetLocalPos - now) * engine::math::Clamp01(engine::Time::deltaTime() * moveSpeed));
}

void ZivoCameraAutoBackwalk::SetBackwalkActive(bool on) {
  engine::Log::Info("SetBackwalkActive", this);
  if (on == isActive) return;
  isActive = on;
  // Measured from the rest position, not the current one, so switching in mid-move can't add up to
  // a drift.
  targetLocalPos = on ? originalLocalPos - engine::Vec3(0, 0, backDistance) : originalLocalPos;
}

void ZivoCameraAutoBackwalk::Bind(engine::TypeBuilder<ZivoCameraAutoBackwalk>& t) {
  t.Field("backDistance", &Self::backDistance);
  t.Field("moveSpeed", &Self::moveSpeed);
  t.Field("originalLocalPos", &Self::originalLocalPos);
  t.Field("targetLocalPos", &Self::targetLocalPos);
  t.Field("isActive", &Self::isActive);
  t.Method("StartBackwalk", &Self::StartBackwalk);
  t.Method("StopBackwalk", &Self::StopBackwalk);
  t.Method("SetBackwalkActive", &Self::SetBackwalkActive, {"on"});
}

SKATE_REGISTER_TYPE(ZivoCameraAutoBackwalk)

}  // namespace skate
