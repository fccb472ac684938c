/*
 * Describes a level's entity list to the reflection system, field by field; placing the entities
 * is left to the loader.
 */
#include "game/race/level_config_so.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void LevelConfigSO::LevelEntity::Bind(engine::TypeBuilder<LevelEntity>& t) {
  t.Field("name", &LevelEntity::name);
  t.Field("prefab", &LevelEntity::prefab);
  t.Field("configAsset", &LevelEntity::configAsset);
  t.Field("position", &LevelEntity::position);
  t.Field("rotation", &LevelEntity::rotation);
  t.Field("scale", &LevelEntity::scale);
}

void LevelConfigSO::Bind(engine::TypeBuilder<LevelConfigSO>& t) {
  t.Attr("CreateAssetMenu", engine::Value("Configs/LevelConfigSO"))
      .Attr("CreateAssetFileName", engine::Value("LevelConfigSO"));
  t.Field("entities", &LevelConfigSO::entities);
}

// The nested record is registered beside the asset because entities holds such records, and its
// registered name includes the outer class.
SKATE_REGISTER_TYPE(LevelConfigSO)
SKATE_REGISTER_TYPE_NAMED(LevelConfigSO::LevelEntity, "LevelConfigSO::LevelEntity")

}  // namespace skate
