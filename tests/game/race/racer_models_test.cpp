// The racer templates' player data in the demo race, where nothing answers the pull: every racer puts
// on the character and board its record names, rides the record's stats (a computer racer with its
// small spread) and stands paused until the start.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_info.h"
#include "game/presentation/child_prefab_replacer.h"
#include "game/presentation/player_data_controller.h"
#include "tests/game/race/demo_race_fixture.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

TEST_F(DemoRaceTest, EveryRacerWearsItsModelsAndRidesItsRecordsStats) {
  struct Case {
    const char* racer;
    const char* character;
    const char* board;
  };
  const Case cases[] = {
      {"Player", "Character_Kai", "Board_StreetClassic"}, {"AI 1", "Character_Mia", "Board_NeonCruiser"},
      {"AI 2", "Character_Leo", "Board_ThunderPro"},      {"AI 3", "Character_Zoe", "Board_StreetClassic"},
      {"AI 4", "Character_Mia", "Board_ThunderPro"},      {"AI 5", "Character_Leo", "Board_NeonCruiser"},
  };
  Steps(3);
  std::set<float> computerSpeeds;
  std::set<const player_data_controller::Data*> records;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.racer);
    engine::SceneObject& racer = RacerObject(c.racer);
    engine::SceneObject* model = racer.FindChild("Model");
    ASSERT_NE(model, nullptr);
    auto* data = model->GetComponent<player_data_controller>();
    ASSERT_NE(data, nullptr);
    const bool npc = data->type()->FindField("isNPC")->get(data).asBool();
    EXPECT_EQ(npc, std::string(c.racer) != "Player");
    records.insert(data->_default.get());

    ChildPrefabReplacer* character = data->charactor_replacer.get();
    ChildPrefabReplacer* board = data->board_replacer.get();
    ASSERT_TRUE(character && board);
    EXPECT_EQ(character->Prefab()->name(), c.character);
    EXPECT_EQ(board->Prefab()->name(), c.board);
    // The copies replaced the placeholders in their places, ahead of the node events.
    ASSERT_EQ(model->childCount(), 3);
    EXPECT_EQ(model->child(2)->name(), "NodeEvents");
    EXPECT_EQ(model->child(0), character->TargetChild());
    EXPECT_EQ(model->child(1), board->TargetChild());
    EXPECT_EQ(character->TargetChild()->name(), "Character");
    EXPECT_TRUE(character->TargetChild()->activeSelf());
    EXPECT_TRUE(board->TargetChild()->activeSelf());

    auto* mover = racer.GetComponent<ZIVOMoveWithAccelerationRB>();
    EXPECT_EQ(data->mover.get(), mover);
    EXPECT_TRUE(mover->isPause) << "held until the start";
    EXPECT_EQ(mover->acceleration, 16);
    EXPECT_EQ(mover->handle, 6);
    if (npc) {
      EXPECT_GE(mover->baseSpeed, 79.2f - 1e-4f);
      EXPECT_LE(mover->baseSpeed, 80.8f + 1e-4f);
      computerSpeeds.insert(mover->baseSpeed);
    } else {
      EXPECT_EQ(mover->baseSpeed, 80);
    }
  }
  EXPECT_EQ(computerSpeeds.size(), 5u) << "no two computer racers in lock-step";
  EXPECT_EQ(records.size(), 6u) << "each racer holds its own record";
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u)
      << ::testing::PrintToString(log.Texts(LogLevel::Warning));
}

}  // namespace
}  // namespace skate::testing
