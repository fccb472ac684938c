/*
 * Passes a behaviour's switch and routine calls on to its world, and answers which execution order
 * and frame passes a type has. Type registration fills a table of pass bits that FramePassesOf
 * later reads. The routine calls need an attached behaviour, since the world is reached through
 * its object.
 */
#include "engine/core/behaviour.h"

#include <unordered_map>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void Behaviour::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Detached, only the flag changes.
  if (attached()) world().EnableBehaviour(*this, on);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return world().routines().Start(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Behaviour::StopAllRoutines() { world().routines().StopAllOwnedBy(*this); }

int Behaviour::ExecutionOrderOf(const TypeInfo* type) {
  // Walks from the type towards its bases, so a derived type's own attribute wins.
  for (const TypeInfo* t = type; t; t = t->base())
    for (const Attribute& a : t->attributes())
      if (a.name == kExecutionOrderAttribute) return a.value.asInt();
  return 0;
}

namespace {
std::unordered_map<std::type_index, uint8_t>& FramePassTable() {
  // Built on first use, so it exists however early a type registers.
  static std::unordered_map<std::type_index, uint8_t> table;  // filled while types register
  return table;
}
}  // namespace

void Behaviour::RecordFramePasses(std::type_index type, uint8_t passes) { FramePassTable()[type] = passes; }

uint8_t Behaviour::FramePassesOf(const Behaviour& b) {
  const auto& table = FramePassTable();
  // typeid on a reference to a polymorphic class gives the object's real class.
  auto it = table.find(typeid(b));
  return it == table.end() ? static_cast<uint8_t>(kAllPasses) : it->second;
}

void Behaviour::Bind(TypeBuilder<Behaviour>& t) { t.Field("enabled", &Behaviour::enabled_); }

SKATE_REGISTER_TYPE(Behaviour)

}  // namespace engine
