/*
 * Collision reports and raycast hits find the object they refer to by the same rule, kept in one
 * helper, and their transforms follow from that object. The reflection bindings for the report are
 * here too.
 */
#include "engine/physics/collision.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
// The body wins over the collider: a hit on a child collider of a moving body yields the body's
// object, not the child. With neither, the result is null.
SceneObject* PartyObject(Rigidbody* body, Collider* collider) {
  if (body) return &body->sceneObject();
  return collider ? &collider->sceneObject() : nullptr;
}
}  // namespace

SceneObject* Collision::object() const { return PartyObject(rigidbody.get(), collider.get()); }
Transform* Collision::transform() const {
  SceneObject* o = object();
  return o ? &o->transform() : nullptr;
}

SceneObject* RaycastHit::object() const { return PartyObject(rigidbody, collider); }
Transform* RaycastHit::transform() const {
  SceneObject* o = object();
  return o ? &o->transform() : nullptr;
}

void Collision::Bind(TypeBuilder<Collision>& t) {
  t.Field("collider", &Collision::collider);
  t.Field("rigidbody", &Collision::rigidbody);
  t.Field("relativeVelocity", &Collision::relativeVelocity);
  t.Field("impulse", &Collision::impulse);
  // Reflection sees only the number of contacts; the points themselves are not bound.
  t.Property("contactCount", &Collision::contactCount);
}

SKATE_DEFINE_ENUM(QueryTriggerInteraction, UseGlobal, Ignore, Collide)
SKATE_REGISTER_TYPE(Collision)

}  // namespace engine
