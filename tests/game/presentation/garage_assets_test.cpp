// The authored boards and characters: they load cleanly through the registry, reference their models
// and pictures, and make a garage the player can progress through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/presentation/board.h"
#include "game/presentation/charactor.h"
#include "tests/support/world_test.h"

namespace skate {
namespace {

using engine::LogLevel;

class GarageAssetsTest : public testing::WorldTest {};

// The order is part of the test: the first entry is the board expected to start unlocked and to
// match the racer's base values.
const char* const kBoards[] = {"boards/Board01_StreetClassic.json", "boards/Board02_NeonCruiser.json",
                               "boards/Board03_ThunderPro.json"};
// The unlock checks address these by position, so each entry has to stay at its index.
const char* const kCharactors[] = {"characters/Charactor00_Kai.json", "characters/Charactor01_Mia.json",
                                   "characters/Charactor02_Leo.json", "characters/Charactor03_Zoe.json"};

TEST_F(GarageAssetsTest, BoardsStartWithTheFirstUnlockedAndEveryTrackOnSale) {
  for (size_t i = 0; i < std::size(kBoards); ++i) {
    const Board* b = world().assets().Load<Board>(kBoards[i]);
    // Stops the test at once, because the lines below read through the pointer.
    ASSERT_NE(b, nullptr) << kBoards[i];
    EXPECT_EQ(b->isUnlocked, i == 0) << kBoards[i];
    EXPECT_FALSE(b->name.empty());
    EXPECT_GT(b->board_max_lvl, 0);
    EXPECT_GT(b->speed_max + b->acc_max + b->handle_max, 0) << "the board level needs steps to follow";
    // One sum covers the board level and the three upgrade rates. As long as none of them is
    // negative, a total of 0 means that each starts at 0.
    EXPECT_EQ(b->board_current_lvl + b->speed_current_rate + b->acc_current_rate + b->handle_current_rate, 0);
    EXPECT_NE(b->board_prefab.get(), nullptr);
    EXPECT_NE(b->board_thumbnail.get(), nullptr);
    // Fully upgraded, each stat still fits the details panel's scale.
    EXPECT_LE(b->board_cur_speed + b->speed_max * b->board_upgrade_speed_value, b->board_max_speed);
    EXPECT_LE(b->board_cur_acc + b->acc_max * b->board_upgrade_acc_value, b->board_max_acc);
    EXPECT_LE(b->board_cur_handle + b->handle_max * b->board_upgrade_handle_value, b->board_max_handle);
  }
  // The first board rides like the racer template's mover (base speed 80, acceleration 16, handle 6).
  const Board* first = world().assets().Load<Board>(kBoards[0]);
  EXPECT_EQ(first->board_cur_speed, 80);
  EXPECT_EQ(first->board_cur_acc, 16);
  EXPECT_EQ(first->board_cur_handle, 6);
  // Checked after the loop, so it covers the loading of all three boards.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(GarageAssetsTest, CharactersOfferEveryWayToUnlock) {
  std::vector<const Charactor*> c;
  for (const char* path : kCharactors) {
    // Kept in loading order, so that the checks after the loop can pick each character by its
    // index.
    c.push_back(world().assets().Load<Charactor>(path));
    ASSERT_NE(c.back(), nullptr) << path;
    EXPECT_NE(c.back()->charactor_prefab.get(), nullptr) << path;
    EXPECT_NE(c.back()->charactor_thumbnail.get(), nullptr) << path;
    EXPECT_NE(c.back()->charactor_thumbnail_mask.get(), nullptr) << path;
    // The clear limits are compared only for characters that are unlocked by clearing stages; for
    // the others clear_count is not above zero.
    if (c.back()->clear_count > 0) {
      EXPECT_GE(c.back()->max_clear_count, c.back()->clear_count) << path;
    }
  }
  EXPECT_TRUE(c[0]->isUnlocked);
  // The other ways are ruled out as well as coins being required, so this character stays the
  // plain example of a purchase.
  EXPECT_TRUE(!c[1]->isUnlocked && !c[1]->isAds && c[1]->price > 0 && c[1]->clear_count == 0) << "for coins";
  EXPECT_TRUE(!c[2]->isUnlocked && c[2]->isAds && c[2]->max_ad_count > 0) << "for ads";
  EXPECT_TRUE(!c[3]->isUnlocked && c[3]->clear_count > 0) << "after stage clears";
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace skate
