// The race data center's progression: the level advance and its delayed notices, the race's progress
// milestones, the won level's data, the days played, the day and session checks on return from the
// background, the hand-over of the days to the ad manager and the debug level selector.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/storage/local_storage.h"
#include "engine/time/time.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/race/level_config_so.h"
#include "game/race/level_manager.h"
#include "game/services/max_instances.h"
#include "tests/game/race/race_data_center_fixture.h"
#include "tests/support/named_members.h"

namespace skate::testing {
namespace {

using engine::DateTime;
using engine::LogLevel;
using Lines = std::vector<std::string>;

// Gives each test one board and one character, and the steps its tables share. A table test runs
// all its cases inside one test body, so each case ends with NextCase to keep saves, clock and
// trace from leaking into the next.
class RaceDataCenterProgressionTest : public RaceDataCenterTest {
 protected:
  void SetUp() override {
    RaceDataCenterTest::SetUp();
    AddBoard("Street");
    AddCharactor("Kai");
  }

  // A data center past its start-up (the load and the frame after it).
  RaceDataCenter& Started(const std::function<void(RaceDataCenter&)>& setUp = {}) {
    RaceDataCenter& dc = Center(setUp);
    Frames(2);
    trace.Clear();
    log.Clear();
    return dc;
  }

  // What the race start sets up, with the flags set directly.
  static void StartRace(RaceDataCenter& dc) {
    // Progress is counted from 0 with 20 as the first milestone. The start time is engine time,
    // which frames move, not the wall clock that the tests fix.
    dc.rewardCountInLevel = 0;
    dc.current_level_process = 0;
    dc.levelStartTime = engine::Time::time();
    dc.nitroUsedInLevel = 0;
    dc.nextMilestone = 20;
    dc.lastCheckedProgress = 0;
    dc.isStart = true;
    dc.isFinish = false;
  }

  // A session that leaves a save behind.
  void PlayFirstSession() {
    // The data center saves while Restart destroys it, so the save carries the clock time set
    // before this call. A test then moves the clock and builds the second session.
    Center();
    Frames(2);
    Restart();
  }

  // The next case of a table: a new world with no saved game, at the usual start time.
  void NextCase() {
    // The order matters: destroying the old data center writes a save, so storage is wiped only
    // after Restart.
    Restart();
    engine::LocalStorage::DeleteAll();
    engine::Clock::SetFixed(kStartTime);
  }

  // Runs no frame, so what a test sees afterwards was done during the pause and resume calls
  // themselves. A negative value sets the clock back.
  void LeaveAndReturn(int64_t secondsAway) {
    world().SetApplicationPaused(true);
    engine::Clock::Advance(secondsAway);
    world().SetApplicationPaused(false);
  }

  // Counts exact matches at any log level, for lines where the number of repeats matters and not
  // just their presence.
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text == line;
    return n;
  }
};

// --- race progress ---

enum class Race { Running, Paused, NotStarted, Finished };

// The values are fed in order to a single race, one call each.
struct MilestoneCase {
  const char* name;
  Race race;
  std::vector<float> values;
  std::vector<int> reported;  // milestone percentages, in order
};

// A call reports at most the next milestone, and only when its percentage is above the highest one
// checked so far. After 0.10, a jump to 0.65 reports 20 alone; a second 0.65 is not higher and
// reports nothing; 0.66 then reports 40. In the same way 0.5 after a fall back to 0.3 is no new
// high, so 40 stays unreported.
TEST_F(RaceDataCenterProgressionTest, ProgressReportsEachMilestoneOnceAndAtMostOnePerCall) {
  const MilestoneCase cases[] = {
      {"a whole race", Race::Running, {0.05f, 0.25f, 0.25f, 0.5f, 0.95f, 0.99f, 1.0f}, {20, 40, 60, 80}},
      {"a jump past two milestones", Race::Running, {0.10f, 0.65f}, {20}},
      {"the next higher value after the jump", Race::Running, {0.10f, 0.65f, 0.65f, 0.66f}, {20, 40}},
      {"exactly on the milestones", Race::Running, {0.2f, 0.4f, 0.6f, 0.8f}, {20, 40, 60, 80}},
      {"progress that falls back", Race::Running, {0.5f, 0.3f, 0.45f, 0.5f}, {20}},
      {"a paused race still counts", Race::Paused, {0.3f}, {20}},
      {"no race", Race::NotStarted, {0.3f, 0.5f}, {}},
      {"after the finish", Race::Finished, {0.3f, 0.5f}, {}},
  };
  for (const MilestoneCase& c : cases) {
    // Index 3 is shown to the player as level 4. The origin is set to 7 so that the two numbers
    // cannot be confused in the reports.
    RaceDataCenter& dc = Started([](RaceDataCenter& d) { d.current_lvl = 3; });
    dc.updateLevelDisplayOrigin(7);
    if (c.race != Race::NotStarted) StartRace(dc);
    if (c.race == Race::Paused) dc.isPause = true;
    if (c.race == Race::Finished) dc.finishGame();
    // Drops what finishGame and the origin update left, so only the progress calls are compared.
    trace.Clear();
    log.Clear();
    for (float v : c.values) dc.updateCurrentLevelProcess(v);

    Lines expected, lines;
    // Each milestone leaves a pair: one event and one log line with the same three numbers.
    for (int p : c.reported) {
      expected.push_back(fmt::format("onAnalytics_LevelProgress(4, 7, {})", p));
      lines.push_back(fmt::format("[Analytics] Level Progress - Display: 4, Origin: 7, Progress: {}%", p));
    }
    EXPECT_EQ(trace.lines(), expected) << c.name;
    EXPECT_EQ(log.Texts(LogLevel::Info), lines) << c.name;
    if (c.race == Race::NotStarted || c.race == Race::Finished) {
      EXPECT_EQ(dc.lastCheckedProgress, 0) << c.name;
      EXPECT_EQ(dc.nextMilestone, 20) << c.name;
      // Finishing sets the progress to 1, so a late call that got through would show up as 0.5
      // here.
      EXPECT_EQ(dc.current_level_process, c.race == Race::Finished ? 1.0f : 0.0f) << c.name << ": untouched";
    } else {
      EXPECT_EQ(dc.current_level_process, c.values.back()) << c.name;
    }
    NextCase();
  }
}

TEST_F(RaceDataCenterProgressionTest, ThePercentageIsTakenInSinglePrecisionAndAValueNoIntHoldsIsIgnored) {
  RaceDataCenter& dc = Started();
  StartRace(dc);
  dc.nextMilestone = 100;  // every milestone reported: only the percentage moves
  struct Case {
    float value;
    int lastChecked;  // after the call, from 0
  };
  // The product is truncated, not rounded, and not capped at 100: 0.999 gives 99 and 1.5 gives
  // 150. 0.29f lies just under 0.29, yet its single-precision product rounds to exactly 29; the
  // same product in double precision would truncate to 28.
  const Case cases[] = {
      {0.53f, 52},  // 0.53 × 100 is just under 53 in single precision
      {0.29f, 29},
      {0.999f, 99},
      {1.5f, 150},
      {-0.5f, 0},  // not above the last one seen
  };
  for (const Case& c : cases) {
    // Each case starts from 0 again, because a percentage at or below the last one checked changes
    // nothing.
    dc.lastCheckedProgress = 0;
    dc.updateCurrentLevelProcess(c.value);
    EXPECT_EQ(dc.lastCheckedProgress, c.lastChecked) << c.value;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  // 3e7 is finite, but times 100 it is 3,000,000,000, above the largest int of 2,147,483,647.
  // Converting such a value, an infinity or NaN to int is undefined in C++, so they have to be
  // turned away before the conversion.
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 3e7f};
  // Starting from values other than 0 shows that an ignored call leaves both fields alone instead
  // of resetting them.
  dc.lastCheckedProgress = 10;
  dc.current_level_process = 0.1f;
  for (float v : bad) dc.updateCurrentLevelProcess(v);
  EXPECT_EQ(dc.lastCheckedProgress, 10);
  EXPECT_EQ(dc.current_level_process, 0.1f);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (Lines{"[RaceDataCenter] Progress nan is not a share of the race; ignored.",
                   "[RaceDataCenter] Progress inf is not a share of the race; ignored.",
                   "[RaceDataCenter] Progress -inf is not a share of the race; ignored.",
                   "[RaceDataCenter] Progress 30000000 is not a share of the race; ignored."}));
  EXPECT_EQ(trace.Of("onAnalytics_LevelProgress"), Lines{});
}

// --- the won level ---

TEST_F(RaceDataCenterProgressionTest, AWonLevelCarriesItsTimeRoundedHalfToEvenAndTheRacesCounts) {
  struct Case {
    int quarterSeconds;  // frames of 0.25 s raced
    int reported;
  };
  // The two halves tell the rounding rules apart: 50 frames make 12.5 s, which goes down to the
  // even 12, and 54 make 13.5 s, which goes up to the even 14. Rounding halves up would give 13
  // for the first, and truncating would give 13 for the second.
  const Case cases[] = {{50, 12}, {54, 14}, {49, 12}, {51, 13}, {0, 0}};  // 12.5, 13.5, 12.25, 12.75, 0 s
  for (const Case& c : cases) {
    RaceDataCenter& dc = Started([](RaceDataCenter& d) {
      d.current_lvl = 5;
      d.coin = 340;
    });
    dc.updateLevelDisplayOrigin(2);
    dc.IncRewardCountInLevel();  // before the race: not counted
    StartRace(dc);
    dc.IncRewardCountInLevel();
    dc.IncRewardCountInLevel();
    dc.nitroUsedInLevel = 1;
    RaceDataCenter::LevelWinData won;
    // The listener writes into this case's own variable, which stays in scope until NextCase has
    // destroyed the data center.
    dc.onAnalytics_LevelWin.AddListener([&won](RaceDataCenter::LevelWinData w) { won = w; });
    if (c.quarterSeconds > 0) Frames(c.quarterSeconds, 0.25f);
    dc.finishGame();
    dc.IncRewardCountInLevel();  // after it: not counted

    // The display number is the index plus one, so index 5 reports 6. Of the four reward calls
    // only the two made during the race count.
    EXPECT_EQ(won.levelDisplay, 6);
    EXPECT_EQ(won.levelDisplayOrigin, 2);
    EXPECT_EQ(won.timePlaySeconds, c.reported) << c.quarterSeconds / 4.0;
    EXPECT_EQ(won.adsRewardTotal, 2);
    EXPECT_EQ(won.booster, 1);
    EXPECT_EQ(won.goldRemain, 340);
    EXPECT_EQ(dc.rewardCountInLevel, 2);
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        fmt::format("[Analytics] Level Win - Display: 6, Origin: 2, Time: {}s, Rewards: 2, Booster "
                                    "Used: 1, Gold: 340",
                                    c.reported)));
    NextCase();
  }
}

// --- the level advance ---

TEST_F(RaceDataCenterProgressionTest, NextLevelPushesAtOnceAndItsNoticesComeAFramePlusAFifthOfASecondLater) {
  struct Case {
    int oldIndex;
    bool boosterUnlocked;
    Lines notices;
  };
  // Notices depend on the level reached. Going from index 1 to 2 announces the booster unless it
  // is already unlocked; going from 2 to 3 announces the daily mission whatever the booster's
  // state. At the largest int the index stays put, since adding one would overflow.
  const Case cases[] = {
      {0, false, {}},
      {1, false, {"onShowUnlockedBooster()"}},
      {1, true, {}},
      {2, false, {"onUnlockDailyMission()"}},
      {2, true, {"onUnlockDailyMission()"}},
      {3, false, {}},
      {std::numeric_limits<int>::max(), false, {}},
  };
  for (const Case& c : cases) {
    const std::string name = fmt::format("from {}, booster {}", c.oldIndex, c.boosterUnlocked ? "unlocked" : "locked");
    RaceDataCenter& dc = Started([&](RaceDataCenter& d) {
      d.current_lvl = c.oldIndex;
      d.isUnlockedBooster = c.boosterUnlocked;
    });
    dc.NextLevel();
    const int next = c.oldIndex == std::numeric_limits<int>::max() ? c.oldIndex : c.oldIndex + 1;
    EXPECT_EQ(dc.current_lvl, next) << name;
    // Both pushes happen inside the call, before any frame, and carry the new index: the level
    // first, then the nitro data.
    EXPECT_EQ(trace.lines(), (Lines{fmt::format("onLevelChanged(level({}), True)", next),
                                    fmt::format("onNitroDataChanged(nitro(0, {}), False)", next)}))
        << name;
    // The log line about the daily mission is written at once, although its event comes only after
    // the wait.
    EXPECT_EQ(log.Has(LogLevel::Info, "[RaceDataCenter] Unlock Daily Mission at Level 3"), next == 3) << name;

    // Frames of 1/16 s: the frame after the call ends the first wait, the fourth after it has seen
    // 0.1875 s of the 0.2, the fifth 0.25.
    trace.Clear();
    Frames(4, 0.0625f);
    EXPECT_EQ(trace.lines(), Lines{}) << name;
    Frames(1, 0.0625f);
    EXPECT_EQ(trace.lines(), c.notices) << name;
    // Ten further frames show that the wait ends for good after raising its notice.
    Frames(10, 0.0625f);
    EXPECT_EQ(trace.lines(), c.notices) << name << ": once";
    NextCase();
  }
}

// Each advance starts its own wait with its own target: 1 to 2 brings the booster notice and 2 to
// 3 the mission notice. The second wait neither replaces the first nor makes it read the newer
// level, so both notices arrive, in the order of the calls.
TEST_F(RaceDataCenterProgressionTest, TwoAdvancesInOneFrameRaiseBothNoticesAndAGoneDataCenterRaisesNone) {
  RaceDataCenter& dc = Started([](RaceDataCenter& d) { d.current_lvl = 1; });
  dc.NextLevel();
  dc.NextLevel();
  Frames(5, 0.0625f);
  EXPECT_EQ(trace.lines(), (Lines{"onLevelChanged(level(2), True)", "onNitroDataChanged(nitro(0, 2), False)",
                                  "onLevelChanged(level(3), True)", "onNitroDataChanged(nitro(0, 3), False)",
                                  "onShowUnlockedBooster()", "onUnlockDailyMission()"}));

  NextCase();
  RaceDataCenter& gone = Started([](RaceDataCenter& d) { d.current_lvl = 2; });
  gone.NextLevel();
  gone.enableSaveLoad = false;
  world().DestroyImmediate(&gone.sceneObject());
  // Clearing after the destruction leaves only what a surviving wait might raise. Eight frames
  // make 0.5 s, well past the 0.2 s wait. The reference to the destroyed data center must not be
  // used from here on.
  trace.Clear();
  Frames(8, 0.0625f);
  EXPECT_EQ(trace.lines(), Lines{});
}

// The level manager hands back the number in the played configuration's name: past the authored
// levels it differs from the display number.
TEST_F(RaceDataCenterProgressionTest, TheOriginNumberComesFromTheLevelManagerAndReachesTheReports) {
  std::vector<std::unique_ptr<LevelConfigSO>> configs;
  for (int i = 1; i <= 3; ++i) {
    configs.push_back(std::make_unique<LevelConfigSO>());
    configs.back()->setName("Level_" + std::to_string(i));
  }
  // Center is used here because the level manager has to be wired up before the first frame runs.
  RaceDataCenter& dc = Center([](RaceDataCenter& d) { d.current_lvl = 1; });
  engine::SceneObject& o = Make("LevelManager");
  o.SetActive(false);
  auto* m = o.AddComponent<LevelManager>();
  for (int i = 0; i < 3; ++i) m->levels.emplace_back(i + 1, configs[i].get(), false);
  // A pool with a single entry makes the random choice predictable.
  m->level_configs = {configs[1].get()};  // every random level is Level_2
  // These links form a loop between the two objects: the manager's request makes the data center
  // push its level, the push updates the manager, and the manager returns the origin number. They
  // are bound by member name, so a renamed method breaks them at run time and not at compile time.
  m->request.AddPersistentListener(&dc, "updateLevel");
  dc.onLevelChanged.AddPersistentListener(m, "UpdateStats");
  m->onLevelDisplayOriginChanged.AddPersistentListener(&dc, "updateLevelDisplayOrigin");
  o.SetActive(true);
  Frames(3);
  EXPECT_EQ(dc.levelDisplayOrigin, 2);

  dc.NextLevel();  // index 2: Level_3
  Frames(1);
  EXPECT_EQ(dc.levelDisplayOrigin, 3);
  dc.NextLevel();  // index 3, past the authored levels
  Frames(1);
  // Index 3 is displayed as level 4 but plays the configuration Level_2, so the origin falls back
  // from 3 to 2.
  EXPECT_EQ(dc.levelDisplayOrigin, 2);

  StartRace(dc);
  log.Clear();
  dc.updateCurrentLevelProcess(0.2f);
  EXPECT_EQ(log.Texts(LogLevel::Info), Lines{"[Analytics] Level Progress - Display: 4, Origin: 2, Progress: 20%"});
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// --- days played ---

TEST_F(RaceDataCenterProgressionTest, DaysPlayedCountCalendarDatesAndGoNegativeWhenTheClockIsSetBack) {
  struct Case {
    DateTime firstOpen, start;
    int days;
    bool newDay;  // the load's daily check finds a later date
  };
  // Only the dates count, not the hours between them: two minutes across midnight make one day,
  // and almost 24 hours within one date make none.
  const Case cases[] = {
      {{2024, 3, 9, 23, 59, 0}, {2024, 3, 10, 0, 1, 0}, 1, true},
      {{2024, 3, 10, 0, 0, 0}, {2024, 3, 10, 23, 59, 59}, 0, false},
      {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 8, 0, 0}, 2, true},  // through a leap day
      {{2023, 12, 31, 23, 59, 59}, {2024, 1, 1, 0, 0, 0}, 1, true},
      {{2024, 3, 12, 10, 0, 0}, {2024, 3, 10, 9, 30, 0}, -2, false},  // the clock set back
  };
  for (const Case& c : cases) {
    const std::string first = c.firstOpen.Format("yyyy-MM-dd HH:mm:ss");
    engine::Clock::SetFixed(c.firstOpen);
    PlayFirstSession();
    engine::Clock::SetFixed(c.start);
    // Center and separate frames keep the start-up events in the trace, which Started would empty.
    RaceDataCenter& dc = Center();
    Frames(2);
    const std::string days = fmt::format("onDaysPlayedChanged({})", c.days);
    // The days are worked out once on load and again when the daily check finds a later date,
    // hence two equal events. With the clock set back the count is -2, but no new day is found and
    // the event comes once.
    EXPECT_EQ(trace.Of("onDaysPlayedChanged"), c.newDay ? (Lines{days, days}) : Lines{days}) << first;
    EXPECT_EQ(dc.GetDaysPlayed(), c.days) << first;
    // The first date survives from the earlier session's save, while the last date is replaced by
    // the current start, even when that lies earlier.
    EXPECT_EQ(dc.firstOpenDate, first);
    EXPECT_EQ(dc.lastOpenDate, c.start.Format("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(log.Has(LogLevel::Info, fmt::format("[RaceDataCenter] Days Played: {} (First Open: {})", c.days, first)));
    EXPECT_EQ(log.Has(LogLevel::Info, "[RaceDataCenter] New day detected! Recalculating days played..."), c.newDay)
        << first;
    NextCase();
  }
}

// --- return from the background ---

TEST_F(RaceDataCenterProgressionTest, TheDailyCheckOnReturnRecountsOnALaterDateAndHandsAChangeToTheAdManager) {
  // Damage done to the saved dates after the start-up, so that only the check on return meets it.
  enum class Before { Nothing, EmptyLastOpen, UnreadableLastOpen, UnreadableFirstOpen };
  struct Case {
    const char* name;
    DateTime returnAt;  // the start was 2024-03-10 09:30:00
    bool adManager;
    Before before;
    Lines days;     // days events of the return
    size_t cappings;  // hand-overs of the return
    Lines errors;
  };
  const std::string why = "The saved date is not of the form yyyy-MM-dd HH:mm:ss.";
  // A hand-over needs both a changed count and an ad manager. In the last case the last open date
  // is readable, so a new day is detected, but the unreadable first date stops the recount: the
  // days stay at 0, and neither an event nor a hand-over follows.
  const Case cases[] = {
      {"later the same day", {2024, 3, 10, 23, 59, 59}, true, Before::Nothing, {}, 0, {}},
      {"the next day", {2024, 3, 11, 0, 0, 0}, true, Before::Nothing, {"onDaysPlayedChanged(1)"}, 1, {}},
      {"a week on", {2024, 3, 17, 12, 0, 0}, true, Before::Nothing, {"onDaysPlayedChanged(7)"}, 1, {}},
      {"the next day without an ad manager", {2024, 3, 11, 8, 0, 0}, false, Before::Nothing,
       {"onDaysPlayedChanged(1)"}, 0, {}},
      {"the clock set back", {2024, 3, 9, 9, 30, 0}, true, Before::Nothing, {}, 0, {}},
      {"no last open", {2024, 3, 11, 8, 0, 0}, true, Before::EmptyLastOpen, {}, 0, {}},
      {"an unreadable last open", {2024, 3, 11, 8, 0, 0}, true, Before::UnreadableLastOpen, {}, 0,
       {"[RaceDataCenter] Error checking daily update: " + why}},
      {"days unchanged at 0", {2024, 3, 11, 8, 0, 0}, true, Before::UnreadableFirstOpen, {}, 0,
       {"[RaceDataCenter] Error calculating days played: " + why}},
  };
  for (const Case& c : cases) {
    RaceDataCenter& dc = Started();
    if (c.adManager) {
      Make("Ads").AddComponent<MaxInstances>();
      // These frames run before the log is cleared; otherwise the start-up's hand-overs would be
      // counted as the return's.
      Frames(2);  // the start-up's waiting routines hand their days over
    }
    if (c.before == Before::EmptyLastOpen) dc.lastOpenDate.clear();
    if (c.before == Before::UnreadableLastOpen) dc.lastOpenDate = "yesterday";
    if (c.before == Before::UnreadableFirstOpen) dc.firstOpenDate = "2024-03-10";
    trace.Clear();
    log.Clear();
    engine::Clock::SetFixed(c.returnAt);
    world().SetApplicationPaused(true);
    world().SetApplicationPaused(false);

    EXPECT_EQ(trace.Of("onDaysPlayedChanged"), c.days) << c.name;
    // An unreadable first date still logs the new day, because the detection looks only at the
    // last open date.
    EXPECT_EQ(log.Has(LogLevel::Info, "[RaceDataCenter] New day detected! Recalculating days played..."),
              !c.days.empty() || c.before == Before::UnreadableFirstOpen)
        << c.name;
    EXPECT_EQ(Count(fmt::format("[RaceDataCenter] Updated Inter Capping for Day {}", dc.daysPlayed)), c.cappings)
        << c.name;
    EXPECT_EQ(log.Texts(LogLevel::Error), c.errors) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << c.name;
    NextCase();
  }
}

TEST_F(RaceDataCenterProgressionTest, ASessionLastsFiveMinutesFromItsStartWhateverTheTimeAway) {
  struct Case {
    int64_t secondsAfterStart;  // of the session, at the return
    const char* line;
    bool newSession;
  };
  // The limit is compared on the exact time and includes 300 s itself. 299 s is 4.98 minutes: it
  // prints as 5.0 but stays in the same session.
  const Case cases[] = {
      {0, "[Session] Same session - only 0.0 minutes", false},
      {294, "[Session] Same session - only 4.9 minutes", false},
      {299, "[Session] Same session - only 5.0 minutes", false},  // 4.98 minutes, shown rounded
      {300, "[Session] New session after 5.0 minutes", true},
      {3600, "[Session] New session after 60.0 minutes", true},
      {-600, "[Session] Same session - only -10.0 minutes", false},  // the clock set back
  };
  for (const Case& c : cases) {
    RaceDataCenter& dc = Started();  // the session began at 09:30:00
    // Away for the last 10 s only (or all along when that is shorter): the time away does not count.
    const int64_t away = c.secondsAfterStart > 10 ? 10 : c.secondsAfterStart;
    // For 300 s the clock moves 290 s in the foreground and 10 s away, and still a new session
    // starts. For -600 s nothing passes here and the whole step back happens while away.
    engine::Clock::Advance(c.secondsAfterStart - away);
    LeaveAndReturn(away);
    EXPECT_TRUE(log.Has(LogLevel::Info, c.line)) << c.line;
    EXPECT_EQ(trace.Of("onAnalytics_SessionStart").size(), c.newSession ? 1u : 0u) << c.line;
    // A new session stamps the return time; a continued one keeps its original start, so repeated
    // short absences do not extend it.
    EXPECT_EQ(dc.lastSessionTime, (c.newSession ? engine::Clock::Now() : kStartTime).Format("yyyy-MM-dd HH:mm:ss"))
        << c.line;
    EXPECT_EQ(log.Has(LogLevel::Info, "[Analytics] Session Start"), c.newSession) << c.line;
    NextCase();
  }

  RaceDataCenter& dc = Started();
  // The T between date and time breaks the expected form. The error is logged and a session starts
  // anyway, which also replaces the unreadable text with a valid date.
  dc.lastSessionTime = "2024-03-10T09:30:00";
  LeaveAndReturn(10);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            Lines{"[Session] Error parsing lastSessionTime: The saved date is not of the form yyyy-MM-dd HH:mm:ss."});
  EXPECT_EQ(trace.Of("onAnalytics_SessionStart").size(), 1u) << "an unreadable time starts a session";
  EXPECT_EQ(dc.lastSessionTime, "2024-03-10 09:30:10");
}

// --- the capping hand-over ---

TEST_F(RaceDataCenterProgressionTest, AnAdManagerMadeAfterTheStartReceivesTheDaysFromBothWaitsAFrameLater) {
  // A first open on 7 March and a start on 10 March give day 3. The later date also triggers the
  // daily check on load, so two separate waits for the ad manager are pending.
  engine::Clock::SetFixed(DateTime{2024, 3, 7, 9, 0, 0});
  PlayFirstSession();
  engine::Clock::SetFixed(DateTime{2024, 3, 10, 9, 30, 0});
  Started();
  Frames(5);
  EXPECT_EQ(Count("[RaceDataCenter] Updated Inter Capping for Day 3"), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the waits only wait";

  Make("Ads").AddComponent<MaxInstances>();
  Frames(1);  // the waits see it
  EXPECT_EQ(Count("[RaceDataCenter] Updated Inter Capping for Day 3"), 0u);
  Frames(1);  // and hand over a frame later
  EXPECT_EQ(Count("[RaceDataCenter] Updated Inter Capping for Day 3"), 2u);
  size_t received = 0;
  // The manager's own line is matched only up to the colon, so the test does not depend on the
  // interval printed after it.
  for (const auto& e : log.entries())
    received += e.text.rfind("[MaxInstances] Update Inter Capping for Day 3:", 0) == 0;
  EXPECT_EQ(received, 2u) << "the ad manager sets the interval of day 3 twice";
  Frames(5);
  EXPECT_EQ(Count("[RaceDataCenter] Updated Inter Capping for Day 3"), 2u);

  // An ad manager gone in the frame the waits give it: the hand-over only warns.
  NextCase();
  Started();
  engine::SceneObject& ads = Make("Ads");
  ads.AddComponent<MaxInstances>();
  Frames(1);
  // The waits have already seen the manager in the frame before, but hand over one frame later.
  // Destroying it in between makes both of them find none, hence two warnings.
  world().DestroyImmediate(&ads);
  Frames(2);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (Lines{"[RaceDataCenter] MaxInstances not ready yet!", "[RaceDataCenter] MaxInstances not ready yet!"}));
  EXPECT_EQ(MaxInstances::Ins(), nullptr);
}

// --- the debug level selector ---

TEST_F(RaceDataCenterProgressionTest, TheDebugSelectorOffersEveryLevelAndAChoicePushesItWithoutNotices) {
  engine::SceneObject& selector = Make("LevelSelector");
  auto* dropdown = selector.AddComponent<engine::Dropdown>();
  auto* caption = Make("Label", &selector).AddComponent<engine::Text>();
  dropdown->setCaptionText(caption);
  // This leftover must vanish: 50 options starting with "Level 1" show that the list is replaced
  // and not appended to.
  dropdown->AddOptions(std::vector<std::string>{"left from the scene"});
  RaceDataCenter& dc = Started([&](RaceDataCenter& d) {
    d.levelDropdown = dropdown;
    d.current_lvl = 4;
  });

  ASSERT_EQ(dropdown->options().size(), 50u);
  EXPECT_EQ(dropdown->options().front().text, "Level 1");
  EXPECT_EQ(dropdown->options().back().text, "Level 50");
  // The selector's value is the zero-based index, while its captions and the debug log count from
  // 1.
  EXPECT_EQ(dropdown->value(), 4);
  EXPECT_EQ(caption->text(), "Level 5");

  dropdown->setValue(6);  // the seventh option
  EXPECT_EQ(dc.current_lvl, 6);
  EXPECT_EQ(trace.lines(), (Lines{"onLevelChanged(level(6), True)", "onNitroDataChanged(nitro(0, 6), False)"}));
  EXPECT_EQ(log.Texts(LogLevel::Info), Lines{"[Debug] Set level to: 7"});

  // Reaching indices 2 and 3 through NextLevel would raise the booster and mission notices, so
  // these are the values where a selector using that path would show.
  dropdown->setValue(1);  // index 1, then a selection of index 2 and 3: no notices from the selector
  dropdown->setValue(2);
  dropdown->setValue(3);
  trace.Clear();
  Frames(20);
  EXPECT_EQ(trace.lines(), Lines{});
}

TEST_F(RaceDataCenterProgressionTest, ASmallerSelectorListsItsNumberAndNoneWithoutAnEntry) {
  engine::SceneObject& selector = Make("LevelSelector");
  auto* dropdown = selector.AddComponent<engine::Dropdown>();
  Started([&](RaceDataCenter& d) {
    d.levelDropdown = dropdown;
    d.debugMaxLevel = 3;
    // Index 7 does not fit three entries, so the selector settles on its last index, 2.
    d.current_lvl = 7;  // beyond the list: the selector shows its last entry
  });
  ASSERT_EQ(dropdown->options().size(), 3u);
  EXPECT_EQ(dropdown->options()[2].text, "Level 3");
  EXPECT_EQ(dropdown->value(), 2);

  NextCase();
  engine::SceneObject& empty = Make("LevelSelector");
  auto* none = empty.AddComponent<engine::Dropdown>();
  RaceDataCenter& dc = Started([&](RaceDataCenter& d) {
    d.levelDropdown = none;
    // With no entries there is nothing to select, and the level index stays at 0.
    d.debugMaxLevel = 0;
  });
  EXPECT_TRUE(none->options().empty());
  EXPECT_EQ(dc.current_lvl, 0);
}

// Links such as the one to updateLevelDisplayOrigin above look members up by text, so the compiler
// cannot notice a rename. Each row gives the type, the kind of member, its name and, for a method
// that takes one, its argument type. No world is needed, hence a plain test.
TEST(RaceDataCenterProgressionMembers, AreReachableByName) {
  const NamedMember members[] = {
      {"RaceDataCenter", MemberKind::Method, "NextLevel", ""},
      {"RaceDataCenter", MemberKind::Method, "updateLevelDisplayOrigin", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "IncRewardCountInLevel", ""},
      {"RaceDataCenter", MemberKind::Method, "updateCurrentLevelProcess", "Single"},
      {"RaceDataCenter", MemberKind::Method, "FireLevelProgressTracking", "Int32"},
      {"RaceDataCenter", MemberKind::Method, "OnLevelChanged", ""},
      {"RaceDataCenter", MemberKind::Field, "onAnalytics_LevelProgress", ""},
      {"RaceDataCenter", MemberKind::Field, "onShowUnlockedBooster", ""},
      {"RaceDataCenter", MemberKind::Field, "onUnlockDailyMission", ""},
  };
  for (const auto& m : members) ExpectReachableByName(m);
}

}  // namespace
}  // namespace skate::testing
