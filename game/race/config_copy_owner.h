#pragma once
// Keeps the private configuration copies the level loader made for the object it sits on and frees
// them with it: a level's copies go when its objects are cleared, not when the world ends. Copies
// of the object (Instantiate) start without any: the copies belong to this object alone.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/apply/apply_data_config.h"

namespace engine {
class World;
}

namespace skate {

class ConfigCopyOwner : public engine::Component {
  SKATE_TYPE(ConfigCopyOwner, engine::Component)

 public:
  ConfigCopyOwner() = default;
  ~ConfigCopyOwner() override;

  // Takes a copy made by the world (World::InstantiateAsset) into this object's keeping.
  void Keep(ApplyDataConfig& copy);
  size_t Count() const { return copies_.size(); }

  static void Bind(engine::TypeBuilder<ConfigCopyOwner>& t);

 private:
  std::vector<engine::Ref<ApplyDataConfig>> copies_;
  engine::World* world_ = nullptr;  // whose asset store holds the copies
};

}  // namespace skate
