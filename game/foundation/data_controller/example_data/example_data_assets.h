#pragma once
// Example data assets of a shooter-style game, kept as a reference for authoring game data with saved
// fields; nothing in the race reads them. All fields default to zero or empty. Each type carries the
// authoring menu path ("CreateAssetMenu") and the default asset name ("CreateAssetFileName").

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object.h"

namespace skate {

class BossData : public engine::DataAsset {
  SKATE_TYPE(BossData, engine::DataAsset)
 public:
  int enemy_id = 0;
  // base stats
  float base_speed = 0.0f;
  int base_damage = 0;
  int base_max_health = 0;
  // bonus per level
  float bonus_speed_per_level = 0.0f;
  int bonus_damage_per_level = 0;
  int bonus_health_per_level = 0;
  static void Bind(engine::TypeBuilder<BossData>& t);
};

class EnemyData : public engine::DataAsset {
  SKATE_TYPE(EnemyData, engine::DataAsset)
 public:
  int enemy_id = 0;
  float base_speed = 0.0f;
  int base_damage = 0;
  int base_max_health = 0;
  float bonus_speed_per_level = 0.0f;
  int bonus_damage_per_level = 0;
  int bonus_health_per_level = 0;
  static void Bind(engine::TypeBuilder<EnemyData>& t);
};

class BulletData : public engine::DataAsset {
  SKATE_TYPE(BulletData, engine::DataAsset)
 public:
  int bullet_id = 0;
  float speed = 0.0f;
  static void Bind(engine::TypeBuilder<BulletData>& t);
};

class GameSettings : public engine::DataAsset {
  SKATE_TYPE(GameSettings, engine::DataAsset)
 public:
  int player_index = 0;  // saved
  static void Bind(engine::TypeBuilder<GameSettings>& t);
};

class LevelData : public engine::DataAsset {
  SKATE_TYPE(LevelData, engine::DataAsset)
 public:
  int index = 0;
  std::vector<engine::Ref<EnemyData>> enemies;
  std::vector<engine::Ref<BossData>> bosses;
  static void Bind(engine::TypeBuilder<LevelData>& t);
};

class WorldData : public engine::DataAsset {
  SKATE_TYPE(WorldData, engine::DataAsset)
 public:
  int level = 0;  // saved
  std::vector<engine::Ref<LevelData>> levels;
  static void Bind(engine::TypeBuilder<WorldData>& t);
};

class WeaponData : public engine::DataAsset {
  SKATE_TYPE(WeaponData, engine::DataAsset)
 public:
  int weapon_id = 0;
  int bullet_id = 0;
  int level = 0;                     // saved
  int current_bullet_available = 0;  // saved
  int exp = 0;                       // saved
  engine::Ref<engine::Template> skin;
  // base stats
  int base_exp = 0;
  int base_damage = 0;
  float base_speed = 0.0f;
  float base_reload = 0.0f;
  int base_max_bullet = 0;
  float base_range = 0.0f;
  // bonus per level
  int bonus_exp_per_level = 0;
  int bonus_damage_per_level = 0;
  float bonus_speed_per_level = 0.0f;
  float bonus_reload_per_level = 0.0f;
  int bonus_max_bullet_per_level = 0;
  float bonus_range_per_level = 0.0f;
  static void Bind(engine::TypeBuilder<WeaponData>& t);
};

class PlayerData : public engine::DataAsset {
  SKATE_TYPE(PlayerData, engine::DataAsset)
 public:
  std::vector<engine::Ref<WeaponData>> Inventory;  // saved (its weapons' own saved fields)
  // equipped
  int weapon_id_slot_1 = 0;  // saved
  int weapon_id_slot_2 = 0;  // saved
  int weapon_id_slot_3 = 0;  // saved
  // player info, saved
  int level = 0;
  int exp = 0;
  int coin = 0;
  int diamond = 0;
  engine::Ref<engine::Template> skin;  // marked, but a template object is not a value the save holds
  // base stats
  float base_luck = 0.0f;
  float base_CriticalRate = 0.0f;
  int base_exp = 0;
  int base_max_health = 0;
  float base_speed = 0.0f;
  // bonus per level
  int bonus_exp_per_level = 0;
  int bonus_health_per_level = 0;
  float bonus_speed_per_level = 0.0f;
  float bonus_luck_per_level = 0.0f;
  float bonus_crit_per_level = 0.0f;
  static void Bind(engine::TypeBuilder<PlayerData>& t);
};

}  // namespace skate
