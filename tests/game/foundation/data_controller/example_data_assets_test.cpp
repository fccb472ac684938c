// The example data assets save their marked fields, also inside the weapons of a player's inventory.

#include "game/foundation/data_controller/example_data/example_data_assets.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/reflect/type_info.h"
#include "game/foundation/save/serializable_data.h"
#include "tests/support/world_test.h"

namespace {

using skate::SerializableData;

// Saves a player with two weapons, sends the result through JSON and applies it to a second
// player, then reads the registry marks of the asset types. SerializableData walks the fields from
// the root and gives each saved value a path as its key. The receiving player gets its own weapons
// in Inventory beforehand, and the values land in those objects.
class ExampleDataTest : public skate::testing::WorldTest {};

TEST_F(ExampleDataTest, PlayerInventoryWeaponsSaveAndRestoreTheirMarkedFields) {
  skate::WeaponData sword, bow;
  sword.level = 3;
  sword.exp = 40;
  bow.current_bullet_available = 12;
  // Set to a non-zero value although it is not saved; the restored bow must still show 0 at the
  // end.
  bow.base_damage = 99;
  skate::PlayerData player;
  player.Inventory = {&sword, &bow};
  player.coin = 500;
  player.weapon_id_slot_2 = 7;
  player.skin = &world().CreateTemplate("Skin");

  SerializableData saved(player);
  std::vector<std::string> keys;
  for (const auto& item : saved.items) keys.push_back(item.key);
  // Two weapons with three fields each and seven fields of the player's own make 13 keys. Order
  // counts, and fields the test left alone, such as diamond, are listed too.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "root.Inventory[0].level", "root.Inventory[0].current_bullet_available", "root.Inventory[0].exp",
                      "root.Inventory[1].level", "root.Inventory[1].current_bullet_available", "root.Inventory[1].exp",
                      "root.weapon_id_slot_1", "root.weapon_id_slot_2", "root.weapon_id_slot_3", "root.level",
                      "root.exp", "root.coin", "root.diamond"}));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[SerializableData] Saved field root.skin is a Template, which the save cannot hold; left out."));

  skate::WeaponData sword2, bow2;
  skate::PlayerData loaded;
  loaded.Inventory = {&sword2, &bow2};
  // The name given here is the same root that begins the saved keys.
  SerializableData::FromJson(saved.ToJson()).ApplyToDataCenter(loaded, "root");
  EXPECT_EQ(loaded.coin, 500);
  EXPECT_EQ(loaded.weapon_id_slot_2, 7);
  EXPECT_EQ(sword2.level, 3);
  EXPECT_EQ(sword2.exp, 40);
  EXPECT_EQ(bow2.current_bullet_available, 12);
  EXPECT_EQ(bow2.base_damage, 0);
}

TEST(ExampleDataRegistryTest, AssetsCarryTheirAuthoringMenuAndSavedMarks) {
  const engine::TypeInfo* world = skate::WorldData::StaticType();
  EXPECT_TRUE(world->IsA(engine::DataAsset::StaticType()));
  // Guards the two index reads below.
  ASSERT_EQ(world->attributes().size(), 2u);
  EXPECT_EQ(world->attributes()[0].value, engine::Value("GameData/World"));
  EXPECT_EQ(world->attributes()[1].value, engine::Value("NewWorld"));
  EXPECT_TRUE(world->FindField("level")->saved);
  EXPECT_FALSE(world->FindField("levels")->saved);
  EXPECT_TRUE(skate::GameSettings::StaticType()->FindField("player_index")->saved);
}

}  // namespace
