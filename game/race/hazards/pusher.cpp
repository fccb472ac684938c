/*
 * Decides by angle whether a touched racer is knocked off. Push checks its target and its own
 * body, compares the direction to the racer with its own forward and hands the push to the racer's
 * PushableCharacter, which does the rest. A call ends in onPush, in onJustHit or, when something
 * is missing, in a log line alone.
 */
#include "game/race/hazards/pusher.h"

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "game/race/hazards/pushable_character.h"
#include "game/race/shown_name.h"

namespace skate {

namespace math = engine::math;

void Pusher::OnCreate() {
  if (!pusherRigidbody) pusherRigidbody = sceneObject().GetComponent<engine::Rigidbody>();
}

void Pusher::Push(engine::SceneObject* target) {
  if (!target) {
    engine::Log::Warning("Pusher.Push() called with null target!", this);
    return;
  }
  engine::Rigidbody* body = pusherRigidbody.get();
  if (!body) {
    engine::Log::Warning("Pusher on " + ShownName(name()) + " missing Rigidbody!", this);
    return;
  }
  // Zero when the two stand within 1e-5 of each other, which puts the racer outside the cone.
  const engine::Vec3 toTarget = math::Normalized(target->transform().position() - transform().position());
  const float dot = glm::dot(toTarget, transform().forward());
  // A racer 60 degrees off the forward gives a dot of 0.5 and is pushed; one at 80 degrees gives
  // about 0.17 and is not. Height counts as well, since the direction is not flattened.
  if (dot < kFrontConeCos) {
    engine::Log::Info(ShownName(target->name()) + " nằm ngoài vùng ±75° phía trước Player, không đẩy.", this);
    if (onJustHit.HasSubscribers()) onJustHit.Raise();
    return;
  }
  // Looked up after the cone test, so a touched object without this component still raises
  // onJustHit when it lies outside.
  PushableCharacter* pushable = target->GetComponentInChildren<PushableCharacter>();
  if (!pushable) {
    engine::Log::Info(ShownName(target->name()) + " không có PushableCharacter.", this);
    return;
  }
  pushable->PushBy(body);
  if (onPush.HasSubscribers()) onPush.Raise();
  engine::Log::Info(fmt::format("Push!!!! (dot={:.2f})", dot), this);
}

void Pusher::Bind(engine::TypeBuilder<Pusher>& t) {
  t.Field("pusherRigidbody", &Pusher::pusherRigidbody);
  t.Event("onPush", &Pusher::onPush);
  t.Event("onJustHit", &Pusher::onJustHit);
  t.Method("Push", &Pusher::Push, {"target"});
}

SKATE_REGISTER_TYPE(Pusher)

}  // namespace skate
