#include "game/race/config_copy_owner.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace skate {

ConfigCopyOwner::~ConfigCopyOwner() {
  // The object goes while its world still stands (a world clears its scenes before its assets), and
  // a copy the store has already freed reads as missing here.
  if (!world_) return;
  for (const auto& copy : copies_)
    if (ApplyDataConfig* c = copy.get()) world_->assets().Remove(c);
}

void ConfigCopyOwner::Keep(ApplyDataConfig& copy) {
  world_ = &world();
  copies_.emplace_back(&copy);
}

void ConfigCopyOwner::Bind(engine::TypeBuilder<ConfigCopyOwner>&) {}

SKATE_REGISTER_TYPE(ConfigCopyOwner)

}  // namespace skate
