// The mission storage: the stored text, the start (version, load, new day), writes on every change
// and none while locked, the resets, and a start without a controller.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/clock.h"
#include "engine/storage/local_storage.h"
#include "game/presentation/missions/mission_state_json.h"
#include "tests/game/presentation/missions/mission_test.h"

namespace skate::testing {
namespace {

using engine::LocalStorage;
using engine::LogLevel;
using Keys = DailyMissionSaveManager;
using Strings = std::vector<std::string>;

// The day SetFixed pins below, written as the date key stores it: year, month and day with leading
// zeros.
constexpr const char* kToday = "2025-03-07";

// Fixture for the storage tests. The clock is pinned before any mission object exists, because a
// start compares today's date with the stored one; with the real clock the expected lines would
// differ from day to day.
class DailyMissionSaveManagerTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    engine::Clock::SetFixed({2025, 3, 7, 9, 30, 0});
  }
  // The storage's log lines in the order they were written. Lines of other classes are dropped, so
  // a test can compare the whole list and notice an extra or a missing line.
  Strings SaveLines() const {
    Strings out;
    // rfind with position 0 can match nowhere but at the start, which makes it a prefix test.
    for (const std::string& t : log.Texts())
      if (t.rfind("[MissionSave] ", 0) == 0) out.push_back(t);
    return out;
  }
  // An absent key gives nullopt rather than an empty text, so the tests can tell "never written"
  // from "written".
  static std::optional<std::string> Stored(const char* key) { return LocalStorage::Store().FindString(key); }
};

// A state of set `setIndex` of ThreeSets() with the given progress on its first sub-mission.
std::string StoredState(int setIndex, int firstCount = 0, bool waiting = false) {
  MissionSetRuntime s;
  s.setIndex = setIndex;
  // The modulo keeps the lookup inside the three sets while the stored index stays as given: index
  // 5 takes the sub-missions of set 2 (5 % 3) but is written as 5, which the IndexPastTheEnd case
  // needs.
  const SetSpec spec = ThreeSets()[static_cast<size_t>(setIndex) % 3];
  for (const SubSpec& sub : spec.subs) {
    SubMissionRuntime r;
    r.missionId = sub.id;
    r.targetCount = sub.target;
    s.subs.push_back(r);
  }
  // The count alone is set; isCompleted is not derived from it here, so a caller wanting a
  // finished set passes `waiting`.
  s.subs[0].currentCount = firstCount;
  if (waiting) {
    // Waiting for the advertisement comes after every claim, so each sub-mission is marked
    // completed and claimed as well as the main reward.
    for (auto& sub : s.subs) sub.isClaimed = sub.isCompleted = true;
    s.mainClaimed = s.waitingForAds = true;
  }
  return MissionStateJson::Write(s);
}

TEST_F(DailyMissionSaveManagerTest, TheFirstWriteIsTheGoldenTextOfSet0) {
  StartMissions();
  Frames(1);  // the controller's end-of-frame replay announces, and so writes, the state
  // Compared as one exact text, so key order, spacing and the numeric form of the reward types are
  // all pinned. A change of the format fails here, and would also meet texts already stored by
  // players.
  EXPECT_EQ(Stored(Keys::KEY_STATE),
            R"({"setIndex":0,"subs":[{"missionId":"earn_coins","description":"Do earn_coins","targetCount":150,)"
            R"("rewardType":0,"rewardCoin":50,"rewardBooster":0,"currentCount":0,"isCompleted":false,"isClaimed":false},)"
            R"({"missionId":"upgrade_board","description":"Do upgrade_board","targetCount":1,"rewardType":1,)"
            R"("rewardCoin":0,"rewardBooster":1,"currentCount":0,"isCompleted":false,"isClaimed":false},)"
            R"({"missionId":"hit_player","description":"Do hit_player","targetCount":3,"rewardType":0,"rewardCoin":80,)"
            R"("rewardBooster":0,"currentCount":0,"isCompleted":false,"isClaimed":false}],"mainRewardType":0,)"
            R"("mainRewardCoin":300,"mainRewardBooster":0,"mainClaimed":false,"waitingForAds":false})");
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MissionSave] Saved. Set=0 waitingAds=False"));
}

TEST_F(DailyMissionSaveManagerTest, EveryChangeIsWrittenAndReadBackOnTheNextStart) {
  StartMissions();
  Frames(1);
  // 150 is the whole target of earn_coins in set 0, so the claim on the next line finds a
  // completed sub-mission.
  controller->ReportProgress("earn_coins", 150);
  controller->ClaimSub(0);
  controller->ReportProgress("upgrade_board", 1);
  // No frame runs between the reports and this read, so the text can be up to date only if each
  // change is written within its own call.
  MissionSetRuntime stored = MissionStateJson::Read(*Stored(Keys::KEY_STATE));
  EXPECT_EQ(stored.subs[1].currentCount, 1);
  EXPECT_TRUE(stored.subs[0].isClaimed);

  controller = nullptr;
  // The old world is destroyed before the next one is built; assigning the new one directly would
  // have both alive for a moment. The local storage is left alone and carries the state across.
  world_.reset();  // the next start of the game, the same day
  world_ = std::make_unique<engine::World>();
  StartMissions();
  // The counts come from the stored text: 150 coins, one upgrade, no hits.
  EXPECT_EQ(Counts(), (std::vector<int>{150, 1, 0}));
  EXPECT_TRUE(state()->subs[1].isCompleted);
}

// One start of the game: what the storage holds before, and what must be logged and left after. In
// `state`, `date` and `version`, nullopt means the key is not written; in the two `After` fields
// it means the key must be absent.
struct StartCase {
  const char* name;
  std::optional<std::string> state, date;
  std::optional<int> version;
  // The version the running game expects, as opposed to `version`, the one found in storage.
  int saveVersion;
  Strings lines;  // the storage's lines at start; one ending in '*' matches by its start
  int setIndex;   // afterwards
  int firstCount;
  bool stateKept;  // the state key holds a text after the start (before any frame)
  std::optional<int> versionAfter;
  std::optional<std::string> dateAfter;
};

// A stored date that differs from today counts as a new day, even a later one: 2025-03-09 moves
// set 2 on to set 0, wrapping after the third. After an unreadable state the version key stays
// absent, since the deletion comes after the version check; a version change deletes first and
// then stores the new number. IndexPastTheEnd logs the stored 5 but continues on set 0 with a
// count of 0.
const StartCase kStarts[] = {
    {"FirstRun", std::nullopt, std::nullopt, std::nullopt, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Không có save → dùng state mặc định set[0].",
      "[MissionSave] First run. Date=2025-03-07"},
     0, 0, false, 1, kToday},
    {"SameDay", StoredState(1, 1), kToday, 1, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Loaded. Set=1 waitingAds=False",
      "[MissionSave] Cùng ngày (2025-03-07). Giữ nguyên tiến độ."},
     1, 1, true, 1, kToday},
    {"NextDay", StoredState(1, 1), "2025-03-06", 1, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Loaded. Set=1 waitingAds=False",
      "[MissionSave] Sang ngày mới! 2025-03-06 → 2025-03-07", "[MissionSave] Saved. Set=2 waitingAds=False"},
     2, 0, true, 1, kToday},
    {"DateGoneBackwards", StoredState(2, 1), "2025-03-09", 1, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Loaded. Set=2 waitingAds=False",
      "[MissionSave] Sang ngày mới! 2025-03-09 → 2025-03-07", "[MissionSave] Saved. Set=0 waitingAds=False"},
     0, 0, true, 1, kToday},
    {"WaitingForTheAdvertisement", StoredState(0, 150, true), kToday, 1, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Loaded. Set=0 waitingAds=True",
      "[MissionSave] Cùng ngày (2025-03-07). Giữ nguyên tiến độ."},
     0, 150, true, 1, kToday},
    {"VersionChange", StoredState(1, 1), "2025-03-06", 1, 2,
     {"[MissionSave] Version thay đổi (1→2) → xóa save cũ.", "[MissionSave] Đã xóa save data.",
      "[MissionSave] Không có save → dùng state mặc định set[0].", "[MissionSave] First run. Date=2025-03-07"},
     0, 0, false, 2, kToday},
    {"NotJson", std::string("{\"setIndex\": oops"), kToday, 1, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Load lỗi: [json.exception.parse_error*",
      "[MissionSave] Đã xóa save data.", "[MissionSave] First run. Date=2025-03-07"},
     0, 0, false, std::nullopt, kToday},
    {"WrongKind", std::string(R"({"setIndex":"one"})"), kToday, 1, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Load lỗi: 'setIndex' is not a number → reset.",
      "[MissionSave] Đã xóa save data.", "[MissionSave] First run. Date=2025-03-07"},
     0, 0, false, std::nullopt, kToday},
    {"IndexPastTheEnd", StoredState(5, 1), kToday, 1, 1,
     {"[MissionSave] Version hợp lệ (1).", "[MissionSave] Loaded. Set=5 waitingAds=False",
      "[MissionSave] Cùng ngày (2025-03-07). Giữ nguyên tiến độ."},
     0, 0, true, 1, kToday},
};

class MissionStarts : public DailyMissionSaveManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MissionStarts, RestoreAndMoveOnAsTheStoredKeysSay) {
  const StartCase& c = GetParam();
  // The keys are filled before the start, which is when the storage reads them.
  if (c.state) LocalStorage::SetString(Keys::KEY_STATE, *c.state);
  if (c.date) LocalStorage::SetString(Keys::KEY_LAST_DATE, *c.date);
  if (c.version) LocalStorage::SetInt(Keys::KEY_VERSION, *c.version);
  StartMissions(/*startLocked=*/false, c.saveVersion);

  Strings lines = SaveLines();
  // An assertion, not an expectation, because the loop below indexes the expected lines by the
  // position of the logged ones.
  ASSERT_EQ(lines.size(), c.lines.size()) << ::testing::PrintToString(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& want = c.lines[i];
    // A trailing '*' compares only the text before it. The parser's message goes on with details
    // that belong to the JSON library, and the test does not depend on them.
    if (!want.empty() && want.back() == '*')
      EXPECT_EQ(lines[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1));
    else
      EXPECT_EQ(lines[i], want);
  }
  EXPECT_EQ(state()->setIndex, c.setIndex);
  EXPECT_EQ(state()->subs[0].currentCount, c.firstCount);
  // Checked before any frame runs: the replay further down writes the state in every case and
  // would hide whether the start had kept it.
  EXPECT_EQ(Stored(Keys::KEY_STATE).has_value(), c.stateKept);
  EXPECT_EQ(LocalStorage::Store().FindInt(Keys::KEY_VERSION), c.versionAfter);
  EXPECT_EQ(Stored(Keys::KEY_LAST_DATE), c.dateAfter);

  Frames(1);  // the replay writes whatever the start left
  // For IndexPastTheEnd this shows the stored 5 being replaced by 0.
  EXPECT_EQ(MissionStateJson::Read(*Stored(Keys::KEY_STATE)).setIndex, c.setIndex);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, MissionStarts, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyMissionSaveManagerTest, NothingIsWrittenWhileLockedButTheDateAndVersionAre) {
  StartMissions(/*startLocked=*/true);
  Frames(1);
  controller->ReportProgress("earn_coins", 10);
  // The new day moves the set on in memory although nothing is stored yet; the check after Unlock
  // relies on it.
  controller->OnNewDay();
  Frames(1);
  EXPECT_FALSE(Stored(Keys::KEY_STATE));
  EXPECT_EQ(Stored(Keys::KEY_LAST_DATE), kToday);
  EXPECT_EQ(LocalStorage::Store().FindInt(Keys::KEY_VERSION), 1);

  controller->Unlock();
  // Unlocking writes at once, without a frame, and writes the set reached while locked: 1, not 0.
  EXPECT_EQ(MissionStateJson::Read(*Stored(Keys::KEY_STATE)).setIndex, 1);
}

TEST_F(DailyMissionSaveManagerTest, FullResetWritesSet0AgainAtOnceAndLeavesDateAndVersionAbsent) {
  DailyMissionController& c = StartMissions();
  Frames(1);
  // The state is moved off set 0 first, so that finding set 0 afterwards is the work of the reset
  // and not a leftover.
  c.OnNewDay();
  c.ReportProgress("clear_level", 1);
  log.Clear();
  DailyMissionSaveManager::Instance()->FullReset();
  // The exact list fixes the order: delete, then save set 0, then report. Deleting after the save
  // would lose the fresh state.
  EXPECT_EQ(SaveLines(), (Strings{"[MissionSave] Đã xóa save data.", "[MissionSave] Saved. Set=0 waitingAds=False",
                                  "[MissionSave] Full reset xong."}));
  EXPECT_EQ(MissionStateJson::Read(*Stored(Keys::KEY_STATE)).setIndex, 0);
  EXPECT_FALSE(Stored(Keys::KEY_LAST_DATE));
  EXPECT_FALSE(LocalStorage::Store().FindInt(Keys::KEY_VERSION));
  // GetInt answers with the fallback -1 for an absent key, so the reset has not created the flag.
  EXPECT_EQ(LocalStorage::GetInt(DailyMissionController::SAVE_KEY_UNLOCKED, -1), -1) << "the unlock flag is not touched";
}

TEST_F(DailyMissionSaveManagerTest, WithoutAControllerItLogsAndTouchesNothing) {
  MakeSaveManager();
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "[MissionSave] No DailyMissionController exists: the daily missions are neither restored nor saved."));
  // No version key means that the start gave up before the version check, which would have stored
  // one.
  EXPECT_FALSE(LocalStorage::Store().FindInt(Keys::KEY_VERSION));
  EXPECT_FALSE(Stored(Keys::KEY_LAST_DATE));
}

TEST_F(DailyMissionSaveManagerTest, ASecondStorageDestroysItsOwnObjectAndWritesNothing) {
  StartMissions();
  Frames(1);
  MakeSaveManager();
  // The frame gives the surplus object time to be destroyed before the count.
  Frames(1);
  EXPECT_EQ(world().FindObjectsByName("DailyMissionSaveManager", true).size(), 1u);
  log.Clear();
  controller->ReportProgress("earn_coins", 5);
  // Exactly one line for one change; a second storage still listening would add another.
  EXPECT_EQ(SaveLines(), Strings{"[MissionSave] Saved. Set=0 waitingAds=False"});
}

}  // namespace
}  // namespace skate::testing
