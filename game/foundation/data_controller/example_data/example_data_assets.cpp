/*
 * Describes the example game's data assets to the reflection system: each type gets a creation
 * menu entry and a default file name, then its fields under the names used to look them up. Two
 * helpers hold what the types share. Some fields carry the Saved mark, while the base and bonus
 * figures do not, which separates a player's progress from the tuning values beside it.
 */
#include "game/foundation/data_controller/example_data/example_data_assets.h"

#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

// Attaches both creation attributes in one call, so a type cannot get a menu path without a file
// name. The slash in a path such as "GameData/Boss" parts the group from the entry.
template <class T>
void Menu(engine::TypeBuilder<T>& t, const char* menuPath, const char* defaultName) {
  t.Attr("CreateAssetMenu", engine::Value(menuPath)).Attr("CreateAssetFileName", engine::Value(defaultName));
}

// Boss and enemy assets share their seven fields.
template <class T>
void BindFighter(engine::TypeBuilder<T>& t) {
  // Members are reached through T, so the fighter types need the same field names but no common
  // base; renaming a field in only one of them stops the build here.
  t.Field("enemy_id", &T::enemy_id);
  // The heading is attached to the first field of its group, so it has to move along if another
  // field is put in front.
  t.Field("base_speed", &T::base_speed).Header("Base Stats");
  t.Field("base_damage", &T::base_damage);
  t.Field("base_max_health", &T::base_max_health);
  t.Field("bonus_speed_per_level", &T::bonus_speed_per_level).Header("Bonus Per Level");
  t.Field("bonus_damage_per_level", &T::bonus_damage_per_level);
  // Pairs with base_max_health although the names differ: the bonus leaves out "max".
  t.Field("bonus_health_per_level", &T::bonus_health_per_level);
}

}  // namespace

void BossData::Bind(engine::TypeBuilder<BossData>& t) {
  Menu(t, "GameData/Boss", "NewBoss");
  BindFighter(t);
}

void EnemyData::Bind(engine::TypeBuilder<EnemyData>& t) {
  Menu(t, "GameData/Enemy", "NewEnemy");
  BindFighter(t);
}

void BulletData::Bind(engine::TypeBuilder<BulletData>& t) {
  Menu(t, "GameData/Bullet", "NewBullet");
  t.Field("bullet_id", &BulletData::bullet_id);
  t.Field("speed", &BulletData::speed);
}

void GameSettings::Bind(engine::TypeBuilder<GameSettings>& t) {
  Menu(t, "GameData/GameSettings", "NewGameSettings");
  // The only field of this type, and a saved one.
  t.Field("player_index", &GameSettings::player_index).Saved();
}

void LevelData::Bind(engine::TypeBuilder<LevelData>& t) {
  Menu(t, "GameData/Level", "NewLevel");
  // No field of a level is marked Saved; the progress mark sits on the world's level field
  // instead.
  t.Field("index", &LevelData::index);
  t.Field("enemies", &LevelData::enemies);
  t.Field("bosses", &LevelData::bosses);
}

void WorldData::Bind(engine::TypeBuilder<WorldData>& t) {
  Menu(t, "GameData/World", "NewWorld");
  // Only the level value is marked; the list of levels beside it is not.
  t.Field("level", &WorldData::level).Saved();
  t.Field("levels", &WorldData::levels);
}

void WeaponData::Bind(engine::TypeBuilder<WeaponData>& t) {
  Menu(t, "GameData/Weapon", "NewWeapon");
  t.Field("weapon_id", &WeaponData::weapon_id);
  // Has the same field name as the bullet asset's own id, but is registered here separately as
  // part of the weapon.
  t.Field("bullet_id", &WeaponData::bullet_id);
  // This field and the next two are the weapon's saved ones; skin, which follows them, is not
  // marked, unlike the player's skin.
  t.Field("level", &WeaponData::level).Saved();
  t.Field("current_bullet_available", &WeaponData::current_bullet_available).Saved();
  t.Field("exp", &WeaponData::exp).Saved();
  t.Field("skin", &WeaponData::skin);
  t.Field("base_exp", &WeaponData::base_exp).Header("Base Stats");
  t.Field("base_damage", &WeaponData::base_damage);
  t.Field("base_speed", &WeaponData::base_speed);
  t.Field("base_reload", &WeaponData::base_reload);
  t.Field("base_max_bullet", &WeaponData::base_max_bullet);
  t.Field("base_range", &WeaponData::base_range);
  // The six bonus fields mirror the six base fields above in the same order, so a new stat needs a
  // line in both groups.
  t.Field("bonus_exp_per_level", &WeaponData::bonus_exp_per_level).Header("Bonus Per Level");
  t.Field("bonus_damage_per_level", &WeaponData::bonus_damage_per_level);
  t.Field("bonus_speed_per_level", &WeaponData::bonus_speed_per_level);
  t.Field("bonus_reload_per_level", &WeaponData::bonus_reload_per_level);
  t.Field("bonus_max_bullet_per_level", &WeaponData::bonus_max_bullet_per_level);
  t.Field("bonus_range_per_level", &WeaponData::bonus_range_per_level);
}

void PlayerData::Bind(engine::TypeBuilder<PlayerData>& t) {
  Menu(t, "GameData/Player", "NewPlayer");
  // Registered with a capital letter, unlike its neighbours; a lookup by name has to match that
  // spelling.
  t.Field("Inventory", &PlayerData::Inventory).Saved();
  // The three slots are separate fields rather than a list, so a fourth would need its own member
  // and its own line here.
  t.Field("weapon_id_slot_1", &PlayerData::weapon_id_slot_1).Saved().Header("Equipped");
  t.Field("weapon_id_slot_2", &PlayerData::weapon_id_slot_2).Saved();
  t.Field("weapon_id_slot_3", &PlayerData::weapon_id_slot_3).Saved();
  t.Field("level", &PlayerData::level).Saved().Header("Player Info");
  t.Field("exp", &PlayerData::exp).Saved();
  t.Field("coin", &PlayerData::coin).Saved();
  t.Field("diamond", &PlayerData::diamond).Saved();
  t.Field("skin", &PlayerData::skin).Saved();
  t.Field("base_luck", &PlayerData::base_luck).Header("Base Stats");
  // Its partner below is bonus_crit_per_level, so code that pairs base and bonus fields by name
  // cannot simply swap the prefix.
  t.Field("base_CriticalRate", &PlayerData::base_CriticalRate);
  t.Field("base_exp", &PlayerData::base_exp);
  t.Field("base_max_health", &PlayerData::base_max_health);
  t.Field("base_speed", &PlayerData::base_speed);
  // The five bonuses match the five base stats but come in another order: luck is first above and
  // fourth here.
  t.Field("bonus_exp_per_level", &PlayerData::bonus_exp_per_level).Header("Bonus Per Level");
  t.Field("bonus_health_per_level", &PlayerData::bonus_health_per_level);
  t.Field("bonus_speed_per_level", &PlayerData::bonus_speed_per_level);
  t.Field("bonus_luck_per_level", &PlayerData::bonus_luck_per_level);
  t.Field("bonus_crit_per_level", &PlayerData::bonus_crit_per_level);
}

SKATE_REGISTER_TYPE(BossData)
SKATE_REGISTER_TYPE(EnemyData)
SKATE_REGISTER_TYPE(BulletData)
SKATE_REGISTER_TYPE(GameSettings)
SKATE_REGISTER_TYPE(LevelData)
SKATE_REGISTER_TYPE(WorldData)
SKATE_REGISTER_TYPE(WeaponData)
SKATE_REGISTER_TYPE(PlayerData)

}  // namespace skate
