/*
 * Requests stats for a pooled character and applies the values that come back. Each enable starts
 * a routine that raises the request event with this object, and a subscriber answers through
 * UpdateStats, which writes into the mover's moveData. OnInit is a separate way in, which places,
 * scales and activates the object from one argument list. Both lists are untyped, so each value's
 * type is checked before it is read.
 */
#include "game/race/demos/runner/npc_init.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

using engine::Value;
using engine::Vec3;

namespace {

bool IsVector3(const Value& v) { return v.type() == engine::TypeOf<Vec3>(); }

// None and non-object values are turned away before asObject is called; an object of another class
// gives null through the cast.
engine::Transform* AsTransform(const Value& v) {
  if (v.isNone() || v.kind() != engine::TypeKind::Object) return nullptr;
  return dynamic_cast<engine::Transform*>(v.asObject());
}

}  // namespace

void NPC_Init::OnEnable() { StartRoutine(RequestStatsNextFrame()); }

engine::Routine NPC_Init::RequestStatsNextFrame() {
  // The one-frame wait lets subscriptions made later in the enabling frame still receive the
  // request.
  co_await engine::NextFrame();
  engine::Log::Info(
      fmt::format("[StatsCenter_UpdateNPC] requestUpdateStats subscriber count = {}", onRequestUpdateStats.Count()), this);
  onRequestUpdateStats(this);
}

void NPC_Init::UpdateStats(const engine::ValueArray& args) {
  // Set before the checks, so it records that an answer came, even one without a mover or values
  // to apply.
  isUpdateStats = true;
  MoveableObject* mover = moveableObject.get();
  if (!mover || !args || args->empty()) return;
  if (IsVector3((*args)[0])) mover->moveData.velocity = (*args)[0].asVector3();
  if (args->size() > 1)
    if (engine::Transform* target = AsTransform((*args)[1])) mover->moveData.targetObject = target;
}

void NPC_Init::OnInit(const engine::ValueArray& args) {
  engine::SceneObject& self = sceneObject();
  const size_t count = args ? args->size() : 0;
  auto warn = [&](size_t index, const char* kind) {
    engine::Log::Warning(fmt::format("[NPC_Init] OnInit: value {} is not a {}; it is skipped.", index, kind), this);
  };
  if (count > 0) {
    if (IsVector3((*args)[0]))
      transform().setPosition((*args)[0].asVector3());
    else
      warn(0, "3D vector");
  }
  if (count > 1) {
    if ((*args)[1].isNumber())
      transform().setLocalScale(Vec3(static_cast<float>((*args)[1].asNumber())));
    else
      warn(1, "number");
  }
  // Velocity and target are read only when all five values are there; three or four leave the
  // mover alone. Direction (0, 0, 1) with speed 5 gives velocity (0, 0, 5).
  if (MoveableObject* mover = moveableObject.get(); mover && count >= 5) {
    if (IsVector3((*args)[2]) && (*args)[3].isNumber())
      mover->moveData.velocity = (*args)[2].asVector3() * static_cast<float>((*args)[3].asNumber());
    else
      warn(2, "3D vector followed by a number");
    if (engine::Transform* target = AsTransform((*args)[4]))
      mover->moveData.targetObject = target;
    else
      warn(4, "transform");
  }
  // Activation comes last, so the object is already placed and scaled when it shows. It also
  // happens when the list is empty or values were skipped.
  self.SetActive(true);
}

void NPC_Init::Bind(engine::TypeBuilder<NPC_Init>& t) {
  t.Implements<IPoolInit>();
  t.Implements<IUpdateStats>();
  t.Field("moveableObject", &Self::moveableObject);
  t.Field("isUpdateStats", &Self::isUpdateStats);
  t.Field("layer", &Self::layer).Private().Serialized();
  t.Event("requestUpdateStats", &Self::onRequestUpdateStats);
  t.Method("UpdateStats", &Self::UpdateStats, {"args"});
  t.Method("OnInit", &Self::OnInit, {"args"});
}

SKATE_REGISTER_TYPE(NPC_Init)

}  // namespace skate
