/*
 * Tests the object once per call and invokes the matching event. Nothing is polled, so a later
 * change of the object goes unnoticed until CheckActive is called again.
 */
#include "game/presentation/widgets/check_object_active_condition.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void CheckObjectActiveCondition::CheckActive() {
  engine::SceneObject* o = check_object.get();
  if (!o) {
    engine::Log::Warning("CheckObjectActiveCondition: check_object is not set.", this);
    return;
  }
  // An object switched on beneath a parent that is switched off counts as inactive and raises
  // event_false.
  if (o->activeInHierarchy())
    event_true.Invoke();
  else
    event_false.Invoke();
}

void CheckObjectActiveCondition::Bind(engine::TypeBuilder<CheckObjectActiveCondition>& t) {
  t.Field("check_object", &CheckObjectActiveCondition::check_object);
  t.Field("event_true", &CheckObjectActiveCondition::event_true);
  t.Field("event_false", &CheckObjectActiveCondition::event_false);
  t.Method("CheckActive", &CheckObjectActiveCondition::CheckActive);
}

SKATE_REGISTER_TYPE(CheckObjectActiveCondition)

}  // namespace skate
