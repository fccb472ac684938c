#pragma once
// One level as authored: the entities to place, in the order they are placed and configured. Each
// names a template, where to put it (world position, rotation, local scale), the name the placed
// object takes and, optionally, a configuration the level loader copies for the placed object and
// applies through its ApplyData. Read-only at run time; the loader never changes it.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/apply/apply_data_config.h"

namespace skate {

class LevelConfigSO : public engine::DataAsset {
  SKATE_TYPE(LevelConfigSO, engine::DataAsset)

 public:
  struct LevelEntity : engine::Record {
    SKATE_TYPE(LevelEntity, engine::Record)

    std::string name;                         // the placed object's name; empty keeps the template's
    engine::Ref<engine::Template> prefab;     // what to place; an entity without one is skipped
    engine::Ref<ApplyDataConfig> configAsset; // copied per placed object and applied after placing
    engine::Vec3 position{0.0f};              // world position, metres
    engine::Quat rotation{0, 0, 0, 0};        // world rotation; all zero as a new entity is authored
    engine::Vec3 scale{1.0f};                 // local scale

    static void Bind(engine::TypeBuilder<LevelEntity>& t);
  };

  std::vector<LevelEntity> entities;

  static void Bind(engine::TypeBuilder<LevelConfigSO>& t);
};

}  // namespace skate
