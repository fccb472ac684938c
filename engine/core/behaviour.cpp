#include "engine/core/behaviour.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void Behaviour::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (attached()) world().EnableBehaviour(*this, on);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return world().routines().Start(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Behaviour::StopAllRoutines() { world().routines().StopAllOwnedBy(*this); }

int Behaviour::ExecutionOrderOf(const TypeInfo* type) {
  for (const TypeInfo* t = type; t; t = t->base())
    for (const Attribute& a : t->attributes())
      if (a.name == kExecutionOrderAttribute) return a.value.asInt();
  return 0;
}

void Behaviour::Bind(TypeBuilder<Behaviour>& t) { t.Field("enabled", &Behaviour::enabled_); }

SKATE_REGISTER_TYPE(Behaviour)

}  // namespace engine
