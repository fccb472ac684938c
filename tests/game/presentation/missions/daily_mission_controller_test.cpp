// The daily-mission controller: progress in order, claims, the wait for the advertisement, the set
// order, the feature lock, restored states and the order of its events.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/storage/local_storage.h"
#include "tests/game/presentation/missions/mission_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using Strings = std::vector<std::string>;

// Tests read two records: trace holds the raised events in order, and log holds the messages. Both
// are emptied just before the operation under test, so exact comparisons cover that operation
// alone.
class DailyMissionControllerTest : public MissionTest {
 protected:
  // An unlocked controller on a fresh set 0, its start-up replay done and the trace emptied.
  DailyMissionController& Started(bool startLocked = false) {
    // A null state makes the controller build a fresh set 0. The frame then lets the replay
    // scheduled by LoadState run, since it would otherwise land in the trace of the test. When
    // locked, no replay is scheduled and the frame only passes time.
    MakeController(startLocked);
    controller->LoadState(nullptr);
    Frames(1);
    trace.clear();
    log.Clear();
    return *controller;
  }
  // Each announcement leaves two entries, OnStateChanged with the set number and onStateChanged.
  // Counting only the second gives one per announcement.
  int Announcements() const { return static_cast<int>(std::count(trace.begin(), trace.end(), "onStateChanged")); }
};

// One row: what was done before, the operation under test and what it must give.
struct MissionCase {
  const char* name;
  // May be empty, in which case the operation runs on the fresh state.
  std::function<void(DailyMissionController&)> before;
  std::function<bool(DailyMissionController&)> act;  // a claim's result; reports return true
  bool result;
  std::vector<int> counts;  // afterwards
  const char* line;         // a line the operation logs ("" when it must log nothing)
  // Not used when line is empty, because then no entry of any level may appear.
  LogLevel level;
  int announced;            // change announcements of the operation
};

// Wraps a report, which has no result to test, so that reports and claims fit the same signature
// in the table.
bool Report(DailyMissionController& c, const char* id, int amount) {
  c.ReportProgress(id, amount);
  return true;
}

// The first sub-mission needs 150 coins, so 100 + 80 = 180 is stored as 150 and 100 - 30 leaves
// 70. Refused operations leave the counts alone and announce nothing, while a report of 0 is
// accepted and announced although no count changes.
const MissionCase kMissionCases[] = {
    {"FirstReport", nullptr, [](auto& c) { return Report(c, "earn_coins", 100); }, true, {100, 0, 0},
     "[DailyMission] Sub[0] 'earn_coins': 100/150", LogLevel::Info, 1},
    {"OutOfOrderIsLocked", [](auto& c) { c.ReportProgress("earn_coins", 100); },
     [](auto& c) { return Report(c, "upgrade_board", 1); }, true, {100, 0, 0}, "[DailyMission] Sub[1] LOCKED",
     LogLevel::Warning, 0},
    {"ClampedAtTheTarget", [](auto& c) { c.ReportProgress("earn_coins", 100); },
     [](auto& c) { return Report(c, "earn_coins", 80); }, true, {150, 0, 0}, "[DailyMission] Sub[0] 'earn_coins': 150/150",
     LogLevel::Info, 1},
    {"HugeAmountClamped", nullptr, [](auto& c) { return Report(c, "earn_coins", INT_MAX); }, true, {150, 0, 0},
     "[DailyMission] COMPLETED!", LogLevel::Info, 1},
    {"AfterCompletion", [](auto& c) { c.ReportProgress("earn_coins", 150); },
     [](auto& c) { return Report(c, "earn_coins", 5); }, true, {150, 0, 0}, "[DailyMission] Sub[0] đã completed",
     LogLevel::Warning, 0},
    {"ZeroIsStillAnnounced", nullptr, [](auto& c) { return Report(c, "earn_coins", 0); }, true, {0, 0, 0},
     "[DailyMission] Sub[0] 'earn_coins': 0/150", LogLevel::Info, 1},
    {"NegativeAccepted", [](auto& c) { c.ReportProgress("earn_coins", 100); },
     [](auto& c) { return Report(c, "earn_coins", -30); }, true, {70, 0, 0}, "[DailyMission] Sub[0] 'earn_coins': 70/150",
     LogLevel::Info, 1},
    {"UnknownId", nullptr, [](auto& c) { return Report(c, "jump", 1); }, true, {0, 0, 0},
     "[DailyMission] missionId 'jump' không tìm thấy. IDs: [earn_coins, upgrade_board, hit_player]", LogLevel::Warning, 0},
    {"NextOpensAfterTheClaim",
     [](auto& c) {
       // The claim is refused before completion, so the full report has to come first. The claim
       // is then what opens sub-mission 1 to progress.
       c.ReportProgress("earn_coins", 150);
       c.ClaimSub(0);
     },
     [](auto& c) { return Report(c, "upgrade_board", 1); }, true, {150, 1, 0},
     "[DailyMission] Sub[1] 'upgrade_board': 1/1", LogLevel::Info, 1},
    {"ClaimMinusOne", [](auto& c) { c.ReportProgress("earn_coins", 150); }, [](auto& c) { return c.ClaimSub(-1); },
     false, {150, 0, 0}, "", LogLevel::Info, 0},
    {"ClaimPastTheEnd", [](auto& c) { c.ReportProgress("earn_coins", 150); }, [](auto& c) { return c.ClaimSub(3); },
     false, {150, 0, 0}, "", LogLevel::Info, 0},
    {"ClaimBeforeCompletion", nullptr, [](auto& c) { return c.ClaimSub(0); }, false, {0, 0, 0},
     "[DailyMission] Sub[0] chưa completed.", LogLevel::Warning, 0},
    {"ClaimTwice",
     [](auto& c) {
       // The first claim succeeds and marks the sub-mission, so the operation under test meets one
       // that is completed and already claimed.
       c.ReportProgress("earn_coins", 150);
       c.ClaimSub(0);
     },
     [](auto& c) { return c.ClaimSub(0); }, false, {150, 0, 0}, "[DailyMission] Sub[0] đã claimed.", LogLevel::Warning, 0},
    {"ClaimPaysItsReward", [](auto& c) { c.ReportProgress("earn_coins", 150); }, [](auto& c) { return c.ClaimSub(0); },
     true, {150, 0, 0}, "[DailyMission] GRANT +50 coins", LogLevel::Info, 1},
    {"MainTooEarly", nullptr, [](auto& c) { return c.ClaimMain(); }, false, {0, 0, 0},
     "[DailyMission] Chưa đủ sub claimed.", LogLevel::Warning, 0},
};

// Uses WithParamInterface because the base fixture already derives from the test class;
// TestWithParam would bring in a second copy of it.
class MissionCases : public DailyMissionControllerTest, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(MissionCases, GiveTheirResultLineAndAnnouncements) {
  const MissionCase& c = GetParam();
  Started();
  // Calling an empty std::function throws, so rows without a preparation are skipped here.
  if (c.before) c.before(*controller);
  // Drops what the preparation recorded. Without this, its announcements and messages would count
  // toward the operation.
  trace.clear();
  log.Clear();
  EXPECT_EQ(c.act(*controller), c.result);
  EXPECT_EQ(Counts(), c.counts);
  if (std::string(c.line).empty())
    EXPECT_TRUE(log.entries().empty()) << ::testing::PrintToString(log.Texts());
  else
    EXPECT_TRUE(log.Has(c.level, c.line)) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(Announcements(), c.announced) << ::testing::PrintToString(trace);
}

// Names each instance after its row, so names must be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, MissionCases, ::testing::ValuesIn(kMissionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyMissionControllerTest, CompletingReportsReadyAndTheMainClaimWorksOnceThenWaits) {
  Started();
  controller->ReportProgress("earn_coins", 100);
  controller->ReportProgress("earn_coins", 80);
  EXPECT_TRUE(state()->subs[0].isCompleted);
  // The report of 100 gives the first pair of entries. The report of 80 completes the sub-mission,
  // and readiness is raised before its state change, so listeners to the state change come after
  // the ready event.
  EXPECT_EQ(trace, (Strings{"OnStateChanged(set 0)", "onStateChanged", "onSubReadyToClaim", "OnStateChanged(set 0)",
                            "onStateChanged"}));
  controller->ClaimSub(0);
  controller->ReportProgress("upgrade_board", 1);
  controller->ClaimSub(1);
  controller->ReportProgress("hit_player", 3);
  // Keeps only the last claim, the one that makes the main reward available.
  trace.clear();
  EXPECT_TRUE(controller->ClaimSub(2));
  // Claiming the last sub-mission raises the main readiness between the claim events and the state
  // change. The earlier claims do not reach this point because something is still unclaimed.
  EXPECT_EQ(trace, (Strings{"OnSubClaimed(2)", "onSubClaimed", "onMainReadyToClaim", "OnStateChanged(set 0)",
                            "onStateChanged"}));
  EXPECT_TRUE(controller->AllSubsClaimed());

  trace.clear();
  log.Clear();
  EXPECT_TRUE(controller->ClaimMain());
  // The main claim enters the wait at once: the waiting event comes before the state change, so a
  // listener to either finds the claim already reported.
  EXPECT_EQ(trace, (Strings{"OnMainClaimed", "onMainClaimed", "onWaitingForAds", "OnStateChanged(set 0)",
                            "onStateChanged"}));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DailyMission] GRANT +300 coins"));
  EXPECT_TRUE(state()->mainClaimed);
  EXPECT_TRUE(controller->IsWaitingForAds());
  // The main reward is paid once; a second claim during the wait is refused.
  EXPECT_FALSE(controller->ClaimMain());

  log.Clear();
  controller->ReportProgress("earn_coins", 10);
  // Comparing the whole log shows that the report stops at the waiting check and never gets as far
  // as looking at its sub-mission.
  EXPECT_EQ(log.Texts(), Strings{"[DailyMission] waitingForAds=true"});
}

TEST_F(DailyMissionControllerTest, BoosterRewardsAreLoggedAsBoosters) {
  Started();
  controller->ReportProgress("earn_coins", 150);
  controller->ClaimSub(0);
  // Sub-mission 1 is the one with a booster reward, and it opens only after sub-mission 0 is
  // claimed.
  controller->ReportProgress("upgrade_board", 1);
  log.Clear();
  controller->ClaimSub(1);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DailyMission] GRANT +1 boosters"));
}

TEST_F(DailyMissionControllerTest, TheAdvertisementMovesThroughTheSetsInTurn) {
  Started();
  // The list begins with the starting set, so three advances give four entries.
  std::vector<int> order{state()->setIndex};
  for (int i = 0; i < 3; ++i) {
    // Brings the set to the waiting state, the only one in which a watched advertisement advances
    // it.
    controller->Test_ClaimAllSubsAndMain();
    trace.clear();
    controller->OnAdsWatched();
    order.push_back(state()->setIndex);
    // The set's advance is announced before the state change, and both already carry the new
    // index.
    EXPECT_EQ(trace, (Strings{"OnSetAdvanced(" + std::to_string(order.back()) + ")", "onSetAdvanced",
                              "OnStateChanged(set " + std::to_string(order.back()) + ")", "onStateChanged"}));
  }
  // With three sets the index after 2 wraps to 0. The last set reached is also fresh, with no
  // counts, main claim or wait left from its first round.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DailyMission] → Set [1] 'Set B'"));
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(state()->mainClaimed);
  EXPECT_FALSE(state()->waitingForAds);
}

TEST_F(DailyMissionControllerTest, ASingleSetStartsAfresh) {
  MakeController(&Data({ThreeSets()[0]}));
  controller->LoadState(nullptr);
  controller->Test_ClaimAllSubsAndMain();
  // This copy of the shared pointer keeps the old record alive. Without it the new record could be
  // given the same address, and the comparison below would mean nothing.
  auto before = state();
  controller->OnAdsWatched();
  EXPECT_EQ(state()->setIndex, 0);
  EXPECT_NE(state(), before);  // a new record: the old one is no longer updated
  EXPECT_FALSE(state()->subs[0].isClaimed);
  EXPECT_FALSE(state()->waitingForAds);
}

TEST_F(DailyMissionControllerTest, AdvertisementOutsideTheWaitChangesNothing) {
  Started();
  // Leaves some progress behind, so that a wrongly accepted advertisement would show as lost
  // counts as well as a moved index.
  controller->ReportProgress("earn_coins", 20);
  trace.clear();
  controller->OnAdsWatched();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[DailyMission] Không ở trạng thái chờ ads."));
  EXPECT_EQ(state()->setIndex, 0);
  EXPECT_EQ(Counts(), (std::vector<int>{20, 0, 0}));
  EXPECT_TRUE(trace.empty());
}

TEST_F(DailyMissionControllerTest, ANewDayDropsTheProgressAndBeginsTheNextSet) {
  Started();
  controller->ReportProgress("earn_coins", 150);
  controller->ClaimSub(0);
  controller->ReportProgress("upgrade_board", 1);
  // No main claim or advertisement is needed here: a new day advances from a set that is only
  // partly done, and its unclaimed progress is dropped.
  controller->OnNewDay();
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DailyMission] New day → Advance set."));
  EXPECT_EQ(state()->setIndex, 1);
  EXPECT_EQ(state()->subs[0].missionId, "clear_level");
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(DailyMissionControllerTest, OnlyTheFirstSubMissionOfAnIdEverProgresses) {
  // Both sub-missions share an id, so which one a report reaches depends on the lookup alone.
  MakeController(&Data({{"Twins", {{"earn_coins", 100}, {"earn_coins", 100}}}}));
  controller->LoadState(nullptr);
  controller->ReportProgress("earn_coins", 100);
  controller->ClaimSub(0);
  log.Clear();
  // The lookup stops at the first match, which is already completed, so the report is refused
  // there and the second count stays 0.
  controller->ReportProgress("earn_coins", 50);
  EXPECT_EQ(log.Texts(), Strings{"[DailyMission] Sub[0] đã completed"});
  EXPECT_EQ(Counts(), (std::vector<int>{100, 0}));
}

TEST_F(DailyMissionControllerTest, WhileLockedNothingCountsOrIsAnnouncedButTheSetStillMovesOn) {
  MakeController(/*startLocked=*/true);
  EXPECT_TRUE(controller->IsLocked());
  controller->LoadState(nullptr);
  Frames(2);
  EXPECT_TRUE(trace.empty()) << "no replay is scheduled while locked";

  controller->ReportProgress("earn_coins", 50);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DailyMission] 'earn_coins': bị LOCK, bỏ qua."));
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
  // The debug completion obeys the lock too, and leaves the sub-mission incomplete.
  controller->Test_CompleteAllSubs();
  EXPECT_FALSE(state()->subs[0].isCompleted);
  // Set by hand because reports are refused while locked. Without it the claim below would be
  // refused for being incomplete, and the test would say nothing about the lock.
  state()->subs[0].isCompleted = true;
  EXPECT_FALSE(controller->ClaimSub(0));
  EXPECT_FALSE(controller->ClaimMain());
  EXPECT_TRUE(controller->IsSubUnlocked(0));  // queries answer as usual
  EXPECT_TRUE(trace.empty());

  controller->OnNewDay();
  EXPECT_EQ(state()->setIndex, 1);
  // Only the pair for the advance appears. The state change that normally follows it is held back
  // by the lock.
  EXPECT_EQ(trace, (Strings{"OnSetAdvanced(1)", "onSetAdvanced"}));
}

TEST_F(DailyMissionControllerTest, UnlockStoresTheFlagAndRaisesItsEventsInOrderOnce) {
  MakeController(/*startLocked=*/true);
  controller->LoadState(nullptr);
  // Prepares a completed sub-mission directly in the live record, so that unlocking has something
  // ready to report.
  state()->subs[0].currentCount = 150;
  state()->subs[0].isCompleted = true;
  controller->Unlock();
  EXPECT_FALSE(controller->IsLocked());
  // The unlock events come first, then the state that was held back, and last the readiness, so
  // listeners learn of the unlocking before they hear about its contents.
  EXPECT_EQ(trace, (Strings{"onUnlock", "onUnlocked", "OnStateChanged(set 0)", "onStateChanged", "onSubReadyToClaim"}));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DailyMission] ✓ Unlocked!"));
  EXPECT_EQ(engine::LocalStorage::GetInt(DailyMissionController::SAVE_KEY_UNLOCKED), 1);

  trace.clear();
  // A second unlock only logs: it raises no event and replays nothing.
  controller->Unlock();
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DailyMission] Đã unlock rồi."));
  EXPECT_TRUE(trace.empty());
}

TEST_F(DailyMissionControllerTest, TheStoredFlagUnlocksAtCreation) {
  // Must be stored before the controller is made, since the flag is read at creation. There it
  // outranks startLocked.
  engine::LocalStorage::SetInt(DailyMissionController::SAVE_KEY_UNLOCKED, 1);
  EXPECT_FALSE(MakeController(/*startLocked=*/true).IsLocked());
}

TEST_F(DailyMissionControllerTest, TheStateReplayNamesWhereTheSetStands) {
  struct Row {
    const char* name;
    // Edits a copy of a fresh state into the situation that the row describes.
    std::function<void(MissionSetRuntime&)> shape;
    Strings replay;  // after onUnlocked and the announcement
  };
  const Row rows[] = {
      {"fresh", [](MissionSetRuntime&) {}, {}},
      {"a sub ready", [](MissionSetRuntime& s) { s.subs[1].isCompleted = true; }, {"onSubReadyToClaim"}},
      {"all claimed", [](MissionSetRuntime& s) { for (auto& sub : s.subs) sub.isClaimed = true; }, {"onMainReadyToClaim"}},
      {"waiting", [](MissionSetRuntime& s) {
         for (auto& sub : s.subs) sub.isClaimed = true;
         s.mainClaimed = s.waitingForAds = true;
       }, {"onWaitingForAds"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The previous row's controller has to be gone before the next is made, because a second live
    // controller destroys its own object. Immediate destruction avoids waiting for the end of a
    // frame.
    if (controller) world().DestroyImmediate(&controller->sceneObject());
    MakeController();
    controller->LoadState(nullptr);
    // Copying the state just built gives a record that fits the mission data, so LoadState has no
    // reason to rebuild it.
    auto saved = std::make_shared<MissionSetRuntime>(*state());
    row.shape(*saved);
    // Lets the replay of the first LoadState pass, so that only the replay of the saved state is
    // left to compare.
    Frames(1);
    trace.clear();
    controller->LoadState(saved);
    // Compares the pointers and not the contents: the controller goes on to update the very record
    // it was given.
    EXPECT_EQ(state(), saved) << "a fitting state is adopted as it is";
    EXPECT_TRUE(trace.empty()) << "the replay waits for the end of the frame";
    Frames(1);
    Strings expected{"onUnlocked", "OnStateChanged(set 0)", "onStateChanged"};
    expected.insert(expected.end(), row.replay.begin(), row.replay.end());
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(DailyMissionControllerTest, RestoredStatesThatDoNotFitAreRebuilt) {
  Started();
  auto pastTheEnd = std::make_shared<MissionSetRuntime>(*state());
  // The three sets have indices 0 to 2, so 3 is the first that does not exist. The count of 99
  // would give it away if progress were carried over.
  pastTheEnd->setIndex = 3;
  pastTheEnd->subs[0].currentCount = 99;
  controller->LoadState(pastTheEnd);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[DailyMission] setIndex vượt quá missionSets → reset 0."));
  EXPECT_EQ(state()->setIndex, 0);
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));

  auto negative = std::make_shared<MissionSetRuntime>(*state());
  negative->setIndex = -1;
  controller->LoadState(negative);
  // A negative index is treated like one past the end and falls back to set 0.
  EXPECT_EQ(state()->setIndex, 0);

  log.Clear();
  auto fewer = std::make_shared<MissionSetRuntime>();
  fewer->setIndex = 2;
  // Two entries cannot match the three of set 2. Here the index is valid, so it is kept and only
  // the sub-missions are rebuilt; a bad index falls back to set 0 instead.
  fewer->subs.resize(2);
  controller->LoadState(fewer);
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[DailyMission] The saved set [2] has 2 sub-missions but the mission data has 3 → reset."));
  EXPECT_EQ(state()->setIndex, 2);
  EXPECT_EQ(state()->subs.size(), 3u);
  // The saved entries were blank, so this id can only have come from the mission data.
  EXPECT_EQ(state()->subs[2].missionId, "earn_coins");
}

TEST_F(DailyMissionControllerTest, WithoutMissionDataItHoldsNoStateAndRefusesEverything) {
  MakeController(nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "[DailyMission] DailyMissionData chưa assign hoặc rỗng!"));
  // Each of these calls would normally create or replace a state. With no sets to build from, they
  // must leave it null and raise no event.
  controller->LoadState(nullptr);
  controller->OnNewDay();
  controller->OnAdsWatched();
  controller->ForceRebuildState(0);
  Frames(1);
  EXPECT_EQ(state(), nullptr);
  EXPECT_TRUE(trace.empty());
  controller->ReportProgress("earn_coins", 1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[DailyMission] _state NULL"));
  EXPECT_FALSE(controller->ClaimSub(0));
  EXPECT_FALSE(controller->ClaimMain());
  // The queries answer false without a state, so callers need not check for one first.
  EXPECT_FALSE(controller->IsSubUnlocked(0));
  EXPECT_FALSE(controller->AllSubsClaimed());
  EXPECT_FALSE(controller->IsWaitingForAds());
}

TEST_F(DailyMissionControllerTest, AFailingListenerNeitherStopsTheClaimNorTheOthers) {
  Started();
  controller->ReportProgress("earn_coins", 150);
  // Joins after the fixture's own listeners. Its exception must be caught for this one listener,
  // or the events after it and the result of the claim would be lost.
  controller->OnSubClaimed.Subscribe([](int, const SubMissionRuntime&) { throw std::runtime_error("payout broke"); });
  trace.clear();
  EXPECT_TRUE(controller->ClaimSub(0));
  EXPECT_TRUE(log.Has(LogLevel::Error, "[DailyMission] A listener failed: payout broke"));
  // The trace is that of an ordinary claim, with the state change still following the claim
  // events.
  EXPECT_EQ(trace, (Strings{"OnSubClaimed(0)", "onSubClaimed", "OnStateChanged(set 0)", "onStateChanged"}));
}

TEST_F(DailyMissionControllerTest, DebugOperations) {
  Started();
  controller->Test_CompleteNextSub();
  EXPECT_EQ(Counts(), (std::vector<int>{150, 0, 0}));
  // Sub-mission 0 is completed but not claimed here, a point at which the debug call can still
  // complete the next one.
  controller->Test_CompleteNextSub();  // regardless of the order rule
  EXPECT_EQ(Counts(), (std::vector<int>{150, 1, 0}));
  controller->Test_AdvanceSet();
  EXPECT_EQ(state()->setIndex, 1);

  // Frees the single-instance slot, so that the next controller is not taken for a second one.
  world().DestroyImmediate(&controller->sceneObject());
  MakeController(/*startLocked=*/true);
  controller->Test_Unlock();
  EXPECT_EQ(engine::LocalStorage::GetInt(DailyMissionController::SAVE_KEY_UNLOCKED), 1);
  world().DestroyImmediate(&controller->sceneObject());
  // Asks for a locked start again, so being unlocked can only come from the flag that Test_Unlock
  // stored.
  MakeController(/*startLocked=*/true);
  EXPECT_FALSE(controller->IsLocked());
  // The full reset removes the stored flag as well as locking the controller; with the flag left
  // behind, the next controller would start unlocked.
  controller->Test_FullReset();
  EXPECT_TRUE(controller->IsLocked());
  EXPECT_FALSE(engine::LocalStorage::Has(DailyMissionController::SAVE_KEY_UNLOCKED));
  EXPECT_EQ(state()->setIndex, 0);
}

TEST_F(DailyMissionControllerTest, ASecondControllerDestroysItsOwnObject) {
  DailyMissionController& first = Started();
  engine::SceneObject& second = Make("Second");
  second.AddComponent<DailyMissionController>()->data = first.data;
  // Gives the rejected object's destruction a frame to take effect before the search by name.
  Frames(1);
  EXPECT_EQ(DailyMissionController::Instance(), &first);
  EXPECT_TRUE(world().FindObjectsByName("Second", true).empty());
  // The surviving controller's object sits in the kept scene.
  EXPECT_EQ(first.sceneObject().scene(), &world().keptScene());
}

}  // namespace
}  // namespace skate::testing
