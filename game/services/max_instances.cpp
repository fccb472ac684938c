#include "game/services/max_instances.h"

#include "engine/reflect/type_builder.h"

namespace skate {

engine::Ref<MaxInstances> MaxInstances::ins_;

void MaxInstances::OnCreate() {
  if (!ins_) ins_ = this;
}

void MaxInstances::UpdateInterCappingByDay(int dayPlayed) { (void)dayPlayed; }

void MaxInstances::Bind(engine::TypeBuilder<MaxInstances>& t) {
  t.Method("UpdateInterCappingByDay", &MaxInstances::UpdateInterCappingByDay, {"dayPlayed"});
}

SKATE_REGISTER_TYPE(MaxInstances)

}  // namespace skate
