// The authored daily missions: the three sets of the mission data, the mission objects' template
// (controller before storage, bus and tracker) and the members that scenes reach by name.

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/clock.h"
#include "engine/storage/local_storage.h"
#include "game/presentation/missions/daily_mission_controller.h"
#include "game/presentation/missions/daily_mission_data.h"
#include "game/presentation/missions/daily_mission_save_manager.h"
#include "game/presentation/missions/gameplay_event_bus.h"
#include "game/presentation/missions/mission_progress_tracker.h"
#include "tests/support/named_members.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// Works on the authored assets rather than on sets built in code, so an edit of the mission data
// can fail here without any code having changed.
class MissionAssetsTest : public WorldTest {};

TEST_F(MissionAssetsTest, TheMissionDataHoldsThreeCompleteSets) {
  auto* data = world().assets().Load<DailyMissionData>("missions/DailyMissionData.json");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  // An assertion, because the next line indexes the first set; the same goes for the sub-mission
  // count below.
  ASSERT_EQ(data->missionSets.size(), 3u);
  const MissionSetDef& first = data->missionSets[0];
  ASSERT_EQ(first.subMissions.size(), 3u);
  // The first set is pinned by id, target and order. The other sets are held only to the general
  // rules in the second loop, so their missions can be retuned freely within those.
  const std::pair<const char*, int> firstSubs[] = {{"earn_coins", 150}, {"upgrade_board", 1}, {"hit_player", 3}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first.subMissions[i].missionId, firstSubs[i].first);
    EXPECT_EQ(first.subMissions[i].targetCount, firstSubs[i].second);
  }
  for (const MissionSetDef& set : data->missionSets) {
    // Adds the set's name to any failure inside the loop.
    SCOPED_TRACE(set.setName);
    EXPECT_EQ(set.subMissions.size(), 3u);
    // stoi throws when the text does not begin with a number, so this requires a reward text that
    // is both numeric and above zero.
    EXPECT_GT(std::stoi(set.mainReward.GetDisplayText()), 0);
    for (const SubMissionDef& sub : set.subMissions) {
      EXPECT_FALSE(sub.description.empty());
      EXPECT_GT(std::stoi(sub.reward.GetDisplayText()), 0) << sub.missionId;
      // The id has to be one the tracker reports. A misspelt id would load without trouble, but no
      // gameplay event would ever move its count.
      EXPECT_TRUE(sub.missionId == MissionProgressTracker::EARN_COINS || sub.missionId == MissionProgressTracker::UPGRADE_BOARD ||
                  sub.missionId == MissionProgressTracker::HIT_PLAYER || sub.missionId == MissionProgressTracker::CLEAR_LEVEL)
          << sub.missionId;
    }
  }
}

TEST_F(MissionAssetsTest, TheMissionObjectsStartInOrderAndCountGameplay) {
  // Pinned before the objects start, since the first-run line checked below contains the date.
  engine::Clock::SetFixed({2025, 3, 7, 9, 0, 0});
  // The stored unlock flag is set before the template is instantiated, because a locked controller
  // would leave the state key unwritten and the last check would fail.
  engine::LocalStorage::SetInt(DailyMissionController::SAVE_KEY_UNLOCKED, 1);
  auto* source = world().assets().Load<engine::Template>("missions/DailyMissions.json");
  ASSERT_NE(source, nullptr);
  world().Instantiate(*source);
  // One step lets every object of the template start. The storage needs the controller to exist by
  // then, and the tracker needs the bus.
  world().Step(1.0f / 60);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  DailyMissionController* controller = DailyMissionController::Instance();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->State(), nullptr) << "the storage found the controller and restored it";
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MissionSave] First run. Date=2025-03-07"));

  // Follows one event through the whole chain: the bus fires, the tracker reports earn_coins, the
  // controller counts 40 of 150 and the storage writes the state.
  GameplayEventBus::Instance()->FireCoinsEarned(40);
  EXPECT_EQ(controller->State()->subs[0].currentCount, 40);
  EXPECT_TRUE(engine::LocalStorage::Has(DailyMissionSaveManager::KEY_STATE));
}

using Kind = MemberKind;

// Needs no world: each case checks one entry of the list by type, kind, name and parameters.
class MissionsReachedByName : public ::testing::TestWithParam<NamedMember> {};

TEST_P(MissionsReachedByName, WithItsParameterTypes) { ExpectReachableByName(GetParam()); }

// Renaming a member here, or changing its parameters, breaks whatever refers to it by text, and
// the compiler would not notice. Parameter types are given as text, such as "String, Int32"; an
// empty text stands for a method without parameters and is also used for fields. The test name
// joins type and member, which keeps the two onRewardCoinUpdated entries apart.
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionsReachedByName,
    ::testing::Values(NamedMember{"DailyMissionController", Kind::Method, "Unlock", ""},
                      NamedMember{"DailyMissionController", Kind::Method, "OnAdsWatched", ""},
                      NamedMember{"DailyMissionController", Kind::Method, "ReportProgress", "String, Int32"},
                      NamedMember{"DailyMissionController", Kind::Method, "Test_FullReset", ""},
                      NamedMember{"DailyMissionController", Kind::Field, "onSubReadyToClaim", ""},
                      NamedMember{"DailyMissionController", Kind::Field, "onWaitingForAds", ""},
                      NamedMember{"DailyMissionController", Kind::Event, "OnSubClaimed", "Int32, SubMissionRuntime"},
                      NamedMember{"DailyMissionController", Kind::Event, "OnMainClaimed", "MissionSetRuntime"},
                      NamedMember{"DailyMissionSaveManager", Kind::Method, "FullReset", ""},
                      NamedMember{"DailyMissionUI", Kind::Method, "OnWatchAdsSuccess", ""},
                      NamedMember{"DailyMissionUI", Kind::Method, "ShowAdsPanel", ""},
                      NamedMember{"DailyMissionUI", Kind::Method, "HideAdsPanel", ""},
                      NamedMember{"SubMissionRow", Kind::Field, "onRewardCoinUpdated", ""},
                      NamedMember{"MainMissionBanner", Kind::Field, "onRewardCoinUpdated", ""},
                      NamedMember{"GameplayEventBus", Kind::Method, "FireCoinsEarned", "Int32"},
                      NamedMember{"GameplayEventBus", Kind::Method, "FireBoardUpgraded", ""},
                      NamedMember{"GameplayEventBus", Kind::Method, "FirePlayerHit", ""},
                      NamedMember{"GameplayEventBus", Kind::Method, "FireLevelCleared", ""},
                      NamedMember{"BootstrapLoader", Kind::Field, "targetScene", ""},
                      NamedMember{"SetTargetFPS", Kind::Field, "isLogOn", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name; });

}  // namespace
}  // namespace skate::testing
