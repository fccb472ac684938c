// The race data center's start-up: the order of everything it raises at its first frame and the one
// after, from no save, from a good save and from an edited one; the saved keys; the private copies;
// the switched-off save layer; the day, session and capping hand-over around the start.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/time.h"
#include "engine/storage/local_storage.h"
#include "game/foundation/save/serializable_data.h"
#include "game/services/max_instances.h"
#include "tests/game/race/race_data_center_fixture.h"

namespace skate {
namespace {

using engine::DateTime;
using engine::LocalStorage;
using engine::LogLevel;
using Lines = std::vector<std::string>;

// Every test begins with three boards and three characters in the fixture's lists, which Center()
// uses unless the test empties them or assigns others. Sessions are driven by hand: Center()
// creates the component, Frames() runs its start-up, and Restart() ends the session so that the
// next Center() reads what was saved. Raised events are read from trace, messages from log.
class RaceDataCenterStartupTest : public testing::RaceDataCenterTest {
 protected:
  void SetUp() override {
    RaceDataCenterTest::SetUp();
    AddBoard("Street");
    AddBoard("Neon");
    AddBoard("Thunder");
    AddCharactor("Kai");
    // Mia, at index 1, is the first character given a number here, and the first-start test
    // expects current_new_index to stop at her.
    AddCharactor("Mia", 2);
    AddCharactor("Zoe", 3);
  }

  // A first session that leaves a save behind: what `play` changes is saved when the session ends.
  void PlayFirstSession(const std::function<void(RaceDataCenter&)>& play) {
    // Two frames complete the start-up, the load in the first and the session start in the second,
    // so play changes a settled state that the load no longer overwrites. The reference serves
    // this session alone and must not be used after Restart().
    RaceDataCenter& dc = Center();
    Frames(2);
    play(dc);
    Restart();
  }

  // The saved document edited item by item before the next session reads it.
  static void EditSave(const std::vector<std::pair<std::string, engine::Value>>& values) {
    // A session must have saved before this runs, because the edit starts from the stored text and
    // changes the values of existing keys without adding new ones.
    SerializableData doc = SerializableData::FromJson(LocalStorage::GetString("GameSave"));
    for (const auto& [key, value] : values) {
      bool found = false;
      for (auto& item : doc.items)
        if (item.key == key) {
          // An item keeps its value as wrapped JSON text, so the replacement goes through the same
          // Wrapper before it is stored.
          item.value = SerializableData::Wrapper(value).ToJson();
          found = true;
        }
      // A misspelt key is reported here rather than leaving the test to puzzle over an unedited
      // save. ASSERT_TRUE only returns from this helper: the stored text then stays as it was, and
      // the calling test goes on.
      ASSERT_TRUE(found) << key;
    }
    LocalStorage::SetString("GameSave", doc.ToJson());
  }

  // Compares whole texts at any log level. trace.Clear() leaves the log alone, so a count taken
  // late in a test still includes the lines of its earlier frames.
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text == line;
    return n;
  }
};

// What every load road pushes after its first step, with the default state (board 0, character 0,
// level 0, no nitro, settings on).
const Lines kDefaultPushes = {
    "onBoardDetailsChanged(BoardDetails, True)",
    "onBoardSpeedUpgradeChanged(BoardUpgradeStats, True)",
    "onBoardAccUpgradeChanged(BoardUpgradeStats, True)",
    "onBoardHandleUpgradeChanged(BoardUpgradeStats, True)",
    "onBoardPrefabChanged(none, True)",
    "onPlayerDataChanged(player(pause=True), True)",
    "onBoardDataChanged()",
    "onCharactorPrefabChanged(none, True)",
    "onPlayerDataChanged(player(pause=True), True)",
    "onCoinChanged(0)",
    "onBonusCoinChanged(0)",
    "onPlayerDataChanged(player(pause=True), False)",
    "onGameFinish()",
    "onSettingsChanged(settings(True, True, True), False)",
    "onToggleMusicChanged(True)",
    "onToggleSoundChanged(True)",
    "onToggleHapticChanged(True)",
    "onLevelChanged(level(0), True)",
    "onNitroDataChanged(nitro(0, 0), False)",
    "onNitroDataChanged(nitro(0, 0), False)",
};

// With no save, the first frame announces the first open and then pushes the default state. The
// lists are compared whole, so they also prove what is absent: onLoaded() does not appear on this
// road, and the session start and the two list events wait for the second frame.
TEST_F(RaceDataCenterStartupTest, FirstStartRaisesTheFirstOpenBeforeEveryPushThenBuildsTheListsAFrameLater) {
  RaceDataCenter& dc = Center();
  EXPECT_TRUE(trace.lines().empty()) << "nothing is pushed at creation";

  Frames(1);
  // These four lines must come before the pushes; a listener that hears its first push can rely on
  // the first open having been announced already.
  Lines frame0 = {"onStartLoad()", "onDaysPlayedChanged(0)", "onAnalytics_FirstOpen()",
                  "onAnalytics_FirstOpenLoading()"};
  frame0.insert(frame0.end(), kDefaultPushes.begin(), kDefaultPushes.end());
  EXPECT_EQ(trace.lines(), frame0);
  EXPECT_EQ(dc.firstOpenDate, "2024-03-10 09:30:00");
  EXPECT_EQ(dc.lastOpenDate, "2024-03-10 09:30:00");
  EXPECT_TRUE(dc.isFinish);
  EXPECT_FALSE(dc.isStart);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[DataCenter] No save data found."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[RaceDataCenter] First Open - Days Played: 0"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "💰 Coin thay đổi: 0"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "💰 Bonus Coin thay đổi: 0"));

  trace.Clear();
  Frames(1);
  // The day count is announced a second time here, because the start-up calculates it again apart
  // from the load.
  EXPECT_EQ(trace.lines(), (Lines{"onDaysPlayedChanged(0)", "onAnalytics_SessionStart()",
                                  "onBoardsListChanged(BoardsData, False)",
                                  "onCharactorsListChanged(CharactorRecyclableScroller::Data, False)"}));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[RaceDataCenter] Days Played: 0 (First Open: 2024-03-10 09:30:00)"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Analytics] Session Start"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "current_new_index_1")) << "the first character with clears to count";
  EXPECT_EQ(dc.lastSessionTime, "2024-03-10 09:30:00");
  EXPECT_EQ(dc.current_new_index, 1);

  trace.Clear();
  // Three more frames show that the start-up is over and that no event repeats from frame to
  // frame.
  Frames(3);
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[DataCenter] No save data found."));
  EXPECT_EQ(Count("[RaceDataCenter] MaxInstances not ready yet!"), 0u) << "the capping waits for the ad manager";
}

// The first session is saved on 10 March at 09:30 and the second starts on 11 March at 08:00. Only
// 22.5 hours lie between them, yet one day is counted, because the calendar date decides and not
// the elapsed time.
TEST_F(RaceDataCenterStartupTest, AStartFromAGoodSaveOnALaterDayPushesTheSavedStateAndTheAffordableUpgrades) {
  PlayFirstSession([](RaceDataCenter& dc) {
    dc.coin = 120;
    dc.board_index = 1;
    dc.charactor_index = 2;
    dc.current_lvl = 3;
    dc.nitro_count = 2;
    dc.isHaptic = false;
    // With the speed track full, speed must stay out of the upgrade notices below, while the 120
    // saved coins still cover acc and handle.
    dc.boards[1]->speed_current_rate = 4;  // the speed track is full
  });
  engine::Clock::SetFixed(DateTime{2024, 3, 11, 8, 0, 0});
  // The ad manager exists before the data center starts, so the capping for the new day can be
  // handed over in the very first frame.
  Make("Ads").AddComponent<MaxInstances>();
  auto* vib = Make("Haptics").AddComponent<VibrateController>();
  RaceDataCenter& dc = Center([&](RaceDataCenter& dc) {
    dc.coin = 999;  // a starting value set on the component: the save overrides it
    dc.vib = vib;
  });

  Frames(1);
  Lines frame0 = {"onStartLoad()", "onDaysPlayedChanged(1)"};
  // The order of the pushes is the same with or without a save, so the expected lines are the
  // default ones with the saved values put in. The searches by "settings(" and "nitro(" replace
  // every line of that kind, which matters for nitro, as it is pushed twice.
  for (std::string line : kDefaultPushes) {
    if (line == "onCoinChanged(0)") line = "onCoinChanged(120)";
    if (line.find("settings(") != std::string::npos) line = "onSettingsChanged(settings(True, True, False), False)";
    if (line == "onToggleHapticChanged(True)") line = "onToggleHapticChanged(False)";
    if (line == "onLevelChanged(level(0), True)") line = "onLevelChanged(level(3), True)";
    if (line.find("nitro(") != std::string::npos) line = "onNitroDataChanged(nitro(2, 3), False)";
    frame0.push_back(line);
  }
  // The upgrade notices follow the last push, and onLoaded() closes the load. The first-open
  // events are missing because the save already carries a first-open date.
  frame0.insert(frame0.end(), {"onNotify_CanUpgrade(acc)", "onNotify_CanUpgrade(handle)", "onLoaded()"});
  EXPECT_EQ(trace.lines(), frame0);
  // The current board and character are the very objects in the lists at the saved indexes, not
  // further copies, so a change through either is seen in both.
  EXPECT_EQ(dc.current_board.get(), dc.boards[1].get());
  EXPECT_EQ(dc.current_charactor.get(), dc.charactors[2].get());
  EXPECT_FALSE(vib->enableVibration);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[RaceDataCenter] New day detected! Recalculating days played..."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Notify] Can upgrade: acc"));
  EXPECT_FALSE(log.Has(LogLevel::Info, "[Notify] Can upgrade: speed"));
  EXPECT_EQ(Count("[RaceDataCenter] Updated Inter Capping for Day 1"), 1u) << "the new day reaches the ad manager";

  trace.Clear();
  Frames(1);
  // The upgrade notices come again after the list events, so a listener must cope with hearing the
  // same notice twice during one start.
  EXPECT_EQ(trace.lines(), (Lines{"onDaysPlayedChanged(1)", "onAnalytics_SessionStart()",
                                  "onBoardsListChanged(BoardsData, False)",
                                  "onCharactorsListChanged(CharactorRecyclableScroller::Data, False)",
                                  "onNotify_CanUpgrade(acc)", "onNotify_CanUpgrade(handle)"}));
  EXPECT_TRUE(log.Contains("[Session] New session after "));
  Frames(2);
  // The count covers the whole session: one line from the first frame and two more by the fourth,
  // which makes three.
  EXPECT_EQ(Count("[RaceDataCenter] Updated Inter Capping for Day 1"), 3u) << "and once from each waiting routine";
}

// The keys are compared as an ordered list, so adding, removing, renaming or moving a saved field
// fails here. That is deliberate strictness: a changed key no longer matches the saves that
// players already have.
TEST_F(RaceDataCenterStartupTest, TheSavedGameHoldsExactlyTheMarkedFieldsInDeclarationOrder) {
  RaceDataCenter& dc = Center();
  Frames(2);
  std::vector<std::string> keys;
  // Nested objects are flattened into one list, with the path as the key, such as
  // root.boards[1].isUnlocked for the second board.
  for (const auto& item : SerializableData(dc).items) keys.push_back(item.key);

  std::vector<std::string> expected = {"root.coin",        "root.isMusic",      "root.isSound",
                                       "root.isHaptic",    "root.current_lvl",  "root.firstOpenDate",
                                       "root.lastOpenDate", "root.daysPlayed",  "root.lastSessionTime"};
  // The two helpers append the fields of one object under a prefix, as the same fields occur both
  // in the lists and under the current selection. Together the list has 58 keys: 9 plain ones, 9
  // for characters, 24 for boards, 3 indexes, 11 for the current pair and 2 at the end.
  auto charactor = [&](const std::string& prefix) {
    for (const char* f : {"ad_count", "clear_count", "isUnlocked"}) expected.push_back(prefix + "." + f);
  };
  auto board = [&](const std::string& prefix) {
    for (const char* f : {"board_current_lvl", "isUnlocked", "board_cur_speed", "speed_current_rate", "board_cur_acc",
                          "acc_current_rate", "board_cur_handle", "handle_current_rate"})
      expected.push_back(prefix + "." + f);
  };
  for (int i = 0; i < 3; ++i) charactor("root.charactors[" + std::to_string(i) + "]");
  for (int i = 0; i < 3; ++i) board("root.boards[" + std::to_string(i) + "]");
  expected.insert(expected.end(), {"root.board_index", "root.last_board_unlock_index", "root.charactor_index"});
  // The selected board and character are saved a second time with all their marked fields, beside
  // their entries in the lists.
  board("root.current_board");
  charactor("root.current_charactor");
  expected.insert(expected.end(), {"root.nitro_count", "root.isUnlockedBooster"});
  EXPECT_EQ(keys, expected);
}

// Progress is keyed by list index and not by board name, so reordering the authored lists moves
// saved progress to another board. The test fixes this rule, and also that playing changes the
// component's copies and leaves the loaded assets alone.
TEST_F(RaceDataCenterStartupTest, SavedProgressReturnsByListPositionAndTheSharedAssetsStayAsAuthored) {
  // The authored assets, loaded from the asset folder in each session.
  auto authored = [&] {
    std::vector<Board*> b;
    for (const char* p : {"boards/Board01_StreetClassic.json", "boards/Board02_NeonCruiser.json",
                          "boards/Board03_ThunderPro.json"})
      b.push_back(world().assets().Load<Board>(p));
    return b;
  };
  auto authoredCharactors = [&] {
    std::vector<Charactor*> c;
    for (const char* p : {"characters/Charactor00_Kai.json", "characters/Charactor03_Zoe.json"})
      c.push_back(world().assets().Load<Charactor>(p));
    return c;
  };
  // Empties the fixture's own lists and gives the component the loaded assets instead, then runs
  // both start-up frames so that the copies and the saved values are in place on return.
  auto start = [&](const std::vector<Board*>& b, const std::vector<Charactor*>& c) -> RaceDataCenter& {
    boards.clear();
    charactors.clear();
    RaceDataCenter& dc = Center([&](RaceDataCenter& dc) {
      dc.boards.assign(b.begin(), b.end());
      dc.charactors.assign(c.begin(), c.end());
    });
    Frames(2);
    return dc;
  };

  {
    // The inner block keeps the pointers and the reference of the first session from being used
    // after Restart().
    std::vector<Board*> shared = authored();
    std::vector<Charactor*> sharedCharactors = authoredCharactors();
    RaceDataCenter& dc = start(shared, sharedCharactors);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(dc.boards[i]->isCopy());
      EXPECT_NE(dc.boards[i].get(), shared[i]);
    }
    dc.boards[1]->isUnlocked = true;
    dc.boards[1]->acc_current_rate = 3;
    dc.boards[1]->board_cur_acc = 21;
    dc.charactors[1]->clear_count = 1;
    dc.charactors[1]->ad_count = 2;
    // The copy has just been changed and its asset has not: Zoe's asset keeps 3 clears while the
    // copy holds 1.
    EXPECT_FALSE(shared[1]->isUnlocked);
    EXPECT_EQ(shared[1]->acc_current_rate, 0);
    EXPECT_EQ(sharedCharactors[1]->clear_count, 3);
  }
  Restart();

  std::vector<Board*> shared = authored();
  // The second list swaps the first two boards: position 1 now holds the Street Classic copy, which
  // takes the progress saved for position 1.
  RaceDataCenter& dc = start({shared[1], shared[0], shared[2]}, authoredCharactors());
  EXPECT_EQ(dc.boards[1]->name, "Street Classic");
  EXPECT_TRUE(dc.boards[1]->isUnlocked);
  EXPECT_EQ(dc.boards[1]->acc_current_rate, 3);
  // The value 21 was written by hand in the first session, so it can only have come from the save.
  EXPECT_EQ(dc.boards[1]->board_cur_acc, 21) << "the current stats are restored, not recomputed";
  EXPECT_EQ(dc.boards[0]->name, "Neon Cruiser");
  EXPECT_TRUE(dc.boards[0]->isUnlocked) << "it takes the unlock saved for position 0";
  EXPECT_EQ(dc.charactors[1]->clear_count, 1);
  EXPECT_EQ(dc.charactors[1]->ad_count, 2);
  // Here shared[1] is the Neon Cruiser asset, whose copy at position 0 was just found unlocked,
  // and shared[0] is Street Classic, whose copy has an acceleration rate of 3. Neither restored
  // value reached the asset.
  EXPECT_FALSE(shared[1]->isUnlocked);
  EXPECT_EQ(shared[0]->acc_current_rate, 0);
}

// With enableSaveLoad off the load road is skipped as a whole, which is why no state is pushed and
// no current board or character is chosen.
TEST_F(RaceDataCenterStartupTest, WithSavingSwitchedOffNothingIsLoadedOrPushedButTheStartUpStillRuns) {
  RaceDataCenter& dc = Center([](RaceDataCenter& dc) { dc.enableSaveLoad = false; });
  Frames(1);
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_EQ(dc.current_board.get(), nullptr);
  EXPECT_EQ(dc.current_charactor.get(), nullptr);

  Frames(1);
  // The first-open events now come from the second frame, between the day count and the session
  // start, since no load raised them earlier.
  EXPECT_EQ(trace.lines(), (Lines{"onDaysPlayedChanged(0)", "onAnalytics_FirstOpen()",
                                  "onAnalytics_FirstOpenLoading()", "onAnalytics_SessionStart()",
                                  "onBoardsListChanged(BoardsData, False)",
                                  "onCharactorsListChanged(CharactorRecyclableScroller::Data, False)"}));
  // Ending a session is what normally writes the save, so the key is looked for only after
  // Restart().
  Restart();
  EXPECT_FALSE(LocalStorage::Has("GameSave"));
}

// Each index is clamped to its list, so with three entries 9 and 99 become 2 and -3 becomes 0. The
// three dates are broken in different ways: a thirteenth month, another layout, and an overlong
// run of digits.
TEST_F(RaceDataCenterStartupTest, AnEditedSaveHasItsIndexesClampedAndItsBadDatesTakeTheErrorRoads) {
  PlayFirstSession([](RaceDataCenter&) {});
  EditSave({{"root.board_index", engine::Value(9)},
            {"root.last_board_unlock_index", engine::Value(99)},
            {"root.charactor_index", engine::Value(-3)},
            {"root.firstOpenDate", engine::Value("2024-13-01 00:00:00")},
            {"root.lastOpenDate", engine::Value("03/09/2024 10:00:00")},
            {"root.lastSessionTime", engine::Value(std::string(4096, '9'))}});
  RaceDataCenter& dc = Center();
  Frames(2);

  EXPECT_EQ(dc.board_index, 2);
  EXPECT_EQ(dc.last_board_unlock_index, 2);
  EXPECT_EQ(dc.charactor_index, 0);
  EXPECT_EQ(dc.current_board.get(), dc.boards[2].get());
  EXPECT_EQ(dc.current_charactor.get(), dc.charactors[0].get());
  // The exact list also shows that the log starts afresh with the session, as the first session's
  // warning about the absent save is not in it.
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (Lines{"[RaceDataCenter] board_index 9 lies outside the 3 boards; clamped to 2.",
                   "[RaceDataCenter] last_board_unlock_index 99 lies outside the 3 boards; clamped to 2.",
                   "[RaceDataCenter] charactor_index -3 lies outside the 3 characters; clamped to 0."}));
  const std::string why = "The saved date is not of the form yyyy-MM-dd HH:mm:ss.";
  // Each date is parsed in a step that catches its own failure, so one bad date does not keep the
  // following checks from running.
  EXPECT_EQ(log.Texts(LogLevel::Error), (Lines{"[RaceDataCenter] Error checking daily update: " + why,
                                               "[RaceDataCenter] Error calculating days played: " + why,
                                               "[Session] Error parsing lastSessionTime: " + why}));
  EXPECT_EQ(dc.daysPlayed, 0);
  EXPECT_EQ(trace.Of("onDaysPlayedChanged"), Lines{}) << "an unreadable first-open date announces no days";
  EXPECT_EQ(dc.lastOpenDate, "03/09/2024 10:00:00") << "left as it was";
  EXPECT_EQ(dc.lastSessionTime, "2024-03-10 09:30:00") << "a new session began";
  EXPECT_EQ(trace.Of("onAnalytics_SessionStart").size(), 1u);
}

// With no entry to clamp to, each list gets one error and its current object stays null. Pushes
// that need that object are left out, while coins, the finish and the list events still arrive.
TEST_F(RaceDataCenterStartupTest, EmptyListsLeaveNoCurrentBoardOrCharacterAndTheOtherPushesGoOn) {
  boards.clear();
  charactors.clear();
  RaceDataCenter& dc = Center();
  Frames(2);
  EXPECT_EQ(dc.current_board.get(), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (Lines{"[RaceDataCenter] The board list is empty: there is no current board.",
                   "[RaceDataCenter] The character list is empty: there is no current character."}));
  EXPECT_EQ(trace.Of("onBoardDetailsChanged"), Lines{});
  EXPECT_EQ(trace.Of("onPlayerDataChanged"), Lines{});
  EXPECT_EQ(trace.Of("onCoinChanged"), Lines{"onCoinChanged(0)"});
  EXPECT_EQ(trace.Of("onGameFinish"), Lines{"onGameFinish()"});
  EXPECT_EQ(trace.Of("onBoardsListChanged"), Lines{"onBoardsListChanged(BoardsData, False)"});
}

TEST_F(RaceDataCenterStartupTest, AFailingListenerDuringTheLoadIsLoggedWithoutASecondLoadRoad) {
  PlayFirstSession([](RaceDataCenter&) {});
  // Both listeners subscribe before the first frame, so they are in place when the load raises its
  // events.
  RaceDataCenter& dc = Center([](RaceDataCenter& dc) {
    dc.onCoinChanged.Subscribe([](int) { throw std::runtime_error("coin label gone"); });
    dc.onLoaded.Subscribe([] { throw std::runtime_error("loaded listener gone"); });
  });
  Frames(1);
  // An exception from a push ends that round of pushes and is logged, yet onLoaded is still
  // raised, and a failure there is logged separately.
  EXPECT_TRUE(log.Has(LogLevel::Error, "[DataCenter] OnLoaded FAILED: coin label gone"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "[DataCenter] onLoaded listener FAILED: loaded listener gone"));
  EXPECT_EQ(trace.Of("onBoardDetailsChanged").size(), 1u) << "the pushes before the failure ran once";
  EXPECT_EQ(trace.Of("onAnalytics_FirstOpen"), Lines{}) << "no failed-load road after it";
  EXPECT_EQ(trace.Of("onLoaded"), Lines{"onLoaded()"});
  EXPECT_EQ(dc.coin, 0);
}

TEST_F(RaceDataCenterStartupTest, ReturningFromTheBackgroundChecksTheDayAndTheSession) {
  RaceDataCenter& dc = Center();
  Frames(2);  // the session began at 09:30:00
  struct Return {
    int64_t secondsLater;  // after the previous step
    const char* line;
    size_t sessions;  // session starts announced by this return
  };
  // The limit is five minutes from the session's start and includes the limit itself: 294 s is 4.9
  // minutes, and 6 s more makes 300 s, or 5.0. The first return must not move the start, or the
  // second would measure 0.1 minutes. The new session does move it, so the last row measures 1.0.
  const Return returns[] = {
      {294, "[Session] Same session - only 4.9 minutes", 0},
      {6, "[Session] New session after 5.0 minutes", 1},
      {60, "[Session] Same session - only 1.0 minutes", 0},
  };
  for (const Return& r : returns) {
    trace.Clear();
    // Time passes while the application is paused, and the checks run on resuming.
    world().SetApplicationPaused(true);
    engine::Clock::Advance(r.secondsLater);
    world().SetApplicationPaused(false);
    EXPECT_TRUE(log.Has(LogLevel::Info, r.line)) << r.line;
    EXPECT_EQ(trace.Of("onAnalytics_SessionStart").size(), r.sessions) << r.line;
  }
  EXPECT_TRUE(LocalStorage::Has("GameSave")) << "going to the background saved";

  // Past midnight: the first open at 09:30 on the 10th and a return at 00:01 on the 11th are one day.
  engine::Clock::SetFixed(DateTime{2024, 3, 11, 0, 1, 0});
  trace.Clear();
  world().SetApplicationPaused(true);
  world().SetApplicationPaused(false);
  EXPECT_EQ(trace.Of("onDaysPlayedChanged"), Lines{"onDaysPlayedChanged(1)"});
  EXPECT_EQ(dc.GetDaysPlayed(), 1);
  EXPECT_EQ(dc.lastOpenDate, "2024-03-11 00:01:00");
}

// The load finishes a game too, as the default pushes show, but with no race running it must not
// count as a win.
TEST_F(RaceDataCenterStartupTest, TheFinishAtLoadReportsNoWinButARunningRaceIsReportedWon) {
  RaceDataCenter& dc = Center();
  Frames(2, 0.25f);  // the game clock stands at 0.5 s
  EXPECT_EQ(trace.Of("onAnalytics_LevelWin"), Lines{});

  // These two flags together describe a running race; finishGame() turns both round.
  dc.isStart = true;
  dc.isFinish = false;
  dc.levelStartTime = -12.0f;  // 12.5 s of racing, reported as 12 (halves go to the even neighbour)
  dc.current_lvl = 4;
  dc.coin = 70;
  trace.Clear();
  dc.finishGame();
  EXPECT_EQ(trace.lines(), (Lines{"onAnalytics_LevelWin(RaceDataCenter::LevelWinData)",
                                  "onPlayerDataChanged(player(pause=True), False)", "onGameFinish()"}));
  // The displayed level is current_lvl plus one, so 4 is shown as 5.
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[Analytics] Level Win - Display: 5, Origin: 0, Time: 12s, Rewards: 0, Booster Used: 0, Gold: 70"));
  EXPECT_FALSE(dc.isStart);
  EXPECT_TRUE(dc.isFinish);
  EXPECT_EQ(dc.current_level_process, 1.0f);
}

}  // namespace
}  // namespace skate
