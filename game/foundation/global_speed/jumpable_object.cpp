#include "game/foundation/global_speed/jumpable_object.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void JumpableObject::OnCreate() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void JumpableObject::Jump() {
  if (!sceneObject().activeInHierarchy() || currentJumpCount >= maxJumpCount) return;
  ++currentJumpCount;
  verticalVelocity = jumpStrength * Speed;
}

void JumpableObject::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  engine::Vec3 p = transform().position();
  // The position step does not scale with Speed: at a speed of 0 an object in the air would keep its
  // vertical velocity for ever, so it is held instead.
  if (Speed > 0) {
    verticalVelocity += gravity * dt * Speed;
    p += engine::math::kUp * verticalVelocity * dt;
  }
  if (p.y <= 0) {
    p.y = 0;
    verticalVelocity = 0;
    currentJumpCount = 0;
  }
  transform().setPosition(p);
  if (animator) animator->SetFloat("h", p.y * k_h);
}

void JumpableObject::Bind(engine::TypeBuilder<JumpableObject>& t) {
  t.Implements<IGlobalSpeed>();
  t.Field("Speed", &JumpableObject::Speed);
  t.Field("gravity", &JumpableObject::gravity);
  t.Field("jumpStrength", &JumpableObject::jumpStrength);
  t.Field("verticalVelocity", &JumpableObject::verticalVelocity).Private();
  t.Field("maxJumpCount", &JumpableObject::maxJumpCount);
  t.Field("currentJumpCount", &JumpableObject::currentJumpCount).Private();
  t.Field("k_h", &JumpableObject::k_h);
  t.Field("animator", &JumpableObject::animator);
  t.Method("Jump", &JumpableObject::Jump);
}

SKATE_REGISTER_TYPE(JumpableObject)

}  // namespace skate
