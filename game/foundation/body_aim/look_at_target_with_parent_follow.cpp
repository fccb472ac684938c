#include "game/foundation/body_aim/look_at_target_with_parent_follow.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void LookAtTargetWithParentFollow::OnUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  namespace math = engine::math;
  // Closer than 1e-5 m there is no direction, and the look falls back to the identity rotation.
  const engine::Vec3 direction = math::Normalized(t->position() - transform().position());
  const float share = std::min(1.0f, rotateSpeed * engine::Time::deltaTime());
  transform().setRotation(math::Slerp(transform().rotation(), math::LookRotation(direction, math::kUp), share));
}

void LookAtTargetWithParentFollow::Bind(engine::TypeBuilder<LookAtTargetWithParentFollow>& t) {
  t.Field("target", &LookAtTargetWithParentFollow::target);
  t.Field("rotateSpeed", &LookAtTargetWithParentFollow::rotateSpeed);
}

SKATE_REGISTER_TYPE(LookAtTargetWithParentFollow)

}  // namespace skate
