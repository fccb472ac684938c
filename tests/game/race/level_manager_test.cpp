/*
 * Checks how a level manager turns a level index into one announcement: the index comes by the
 * manager's own pull or by a push, the manager locks, and a later frame announces the number, the
 * configuration and the display origin before it unlocks. Manager() attaches listeners that answer
 * the pulls and write what is announced into one trace, so a test compares content and order
 * together. The other tests cover the number read from a configuration's name, the commands that
 * fill the level list, and the connection to a race data center by method name.
 */
#include "game/race/level_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "tests/game/race/race_data_center_fixture.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// Records carry zero-based indexes, announcements one-based numbers: an `answer` of 2 is traced as
// "index(3)".
class LevelManagerTest : public WorldTest {
 protected:
  LevelConfigSO& Config(const std::string& name) {
    auto c = std::make_unique<LevelConfigSO>();
    c->setName(name);
    return *static_cast<LevelConfigSO*>(world().assets().Keep(std::move(c)));
  }

  // A manager with `authored` levels named "Level_1"... and `pool` random configurations, answering
  // its pulls with `answer` (as the race data center does), with every announcement recorded.
  // Created at once unless `inactive`.
  LevelManager& Manager(int authored, int pool = 0, bool inactive = false) {
    object = &Make("LevelManager");
    // Kept inactive until the levels and listeners are in place: enabling makes the first pull,
    // which would otherwise find no one to answer or count it.
    object->SetActive(false);
    LevelManager* m = object->AddComponent<LevelManager>();
    for (int i = 0; i < authored; ++i) m->levels.emplace_back(i + 1, &Config("Level_" + std::to_string(i + 1)), false);
    for (int i = 0; i < pool; ++i) m->level_configs.emplace_back(&Config("Level_Random" + std::to_string(i)));
    label = object->AddComponent<engine::Text>();
    m->txt_lvl = label;
    m->request.AddListener([this, m](engine::Component* requester, std::string field) {
      ++pulls;
      EXPECT_EQ(requester, m);
      EXPECT_EQ(field, "_data");
      // Each pull gets a new record of the current `answer`, so a test steers the next pull by
      // changing that field.
      m->_data = std::make_shared<LevelManager::Data>(answer);
    });
    m->onLevelSelectedIndex.AddListener([this](int n) { trace.push_back("index(" + std::to_string(n) + ")"); });
    m->onLevelSelected.AddListener([this](LevelConfigSO* c) { trace.push_back("config(" + (c ? c->name() : "none") + ")"); });
    m->onLevelDisplayOriginChanged.AddListener([this](int n) { trace.push_back("origin(" + std::to_string(n) + ")"); });
    // An event raised for some other object leaves "(?)" in the trace, which makes the comparison
    // fail.
    m->onLock.AddListener([this](engine::SceneObject* o) { trace.push_back(o == object ? "lock" : "lock(?)"); });
    m->onUnlock.AddListener([this](engine::SceneObject* o) { trace.push_back(o == object ? "unlock" : "unlock(?)"); });
    // The first pull happens inside this call, so a test sets `answer` before it calls Manager().
    if (!inactive) object->SetActive(true);
    return *m;
  }

  // Goes past the request: neither `pulls` nor `answer` changes, and a later pull still brings the
  // old `answer`.
  void Push(LevelManager& m, int index) { m.UpdateStats(std::make_shared<LevelManager::Data>(index), true); }

  engine::SceneObject* object = nullptr;
  engine::Text* label = nullptr;
  int answer = 0;
  int pulls = 0;
  std::vector<std::string> trace;
};

// Created and enabled, the manager pulls; its first frame pulls again; one frame after that the
// last index is announced. A push in the same frame is part of the same announcement.
TEST_F(LevelManagerTest, APullAndAPushInOneFrameMakeOneAnnouncement) {
  answer = 1;
  LevelManager& m = Manager(3);
  EXPECT_EQ(pulls, 1);
  // Changed along with the push because the first frame's pull comes after it; left at 1, that
  // pull would bring the older index back.
  answer = 2;  // the data center's index moves on, and it pushes
  Push(m, 2);
  EXPECT_TRUE(m.isLocked());
  Frames(1);  // the first frame pulls once more
  EXPECT_EQ(pulls, 2);
  EXPECT_TRUE(trace == std::vector<std::string>{"lock"});
  Frames(1);

  EXPECT_EQ(trace, (std::vector<std::string>{"lock", "index(3)", "config(Level_3)", "origin(3)", "unlock"}));
  EXPECT_FALSE(m.isLocked());
  EXPECT_FALSE(m.isAnnouncementPending());
  EXPECT_FALSE(m.PendingLevel().has_value());
  EXPECT_EQ(label->text(), "LEVEL 3");
  Frames(3);
  // Still the same five entries: later frames don't repeat the announcement.
  EXPECT_EQ(trace.size(), 5u);
}

// A push on its own selects twice, so it locks and is announced a frame later.
TEST_F(LevelManagerTest, APushLocksAndIsAnnouncedAFrameLater) {
  LevelManager& m = Manager(3);
  Frames(3);
  // The start-up pulls have been announced by now, so what follows belongs to the push alone.
  trace.clear();
  log.Clear();

  Push(m, 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"lock"}));
  // The label changes with the selection itself, a frame before the number is announced.
  EXPECT_EQ(label->text(), "LEVEL 2");
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"lock", "index(2)", "config(Level_2)", "origin(2)", "unlock"}));
  // The log line carries the zero-based index 1, while the trace has the number 2 for the same
  // level.
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"TryHandleHideCountdown_lock", "onLevelSelected_1",
                                                                  "TryHandleHideCountdown_unlock"}));
}

TEST_F(LevelManagerTest, IndexZeroShowsLevelOne) {
  Manager(2);
  // Two frames are needed: the first pulls again, the second announces.
  Frames(2);
  EXPECT_EQ(label->text(), "LEVEL 1");
  EXPECT_EQ(trace, (std::vector<std::string>{"lock", "index(1)", "config(Level_1)", "origin(1)", "unlock"}));
}

TEST_F(LevelManagerTest, PastTheAuthoredLevelsRandomLevelsAreAppended) {
  LevelManager& m = Manager(3, 2);
  Frames(3);
  trace.clear();

  // Index 4 needs five entries and three are authored, so entries 3 and 4 are appended, numbered 4
  // and 5.
  Push(m, 4);
  Frames(1);

  ASSERT_EQ(m.levels.size(), 5u);
  for (size_t k = 3; k < 5; ++k) {
    EXPECT_EQ(m.levels[k].levelIndex, static_cast<int>(k) + 1);
    EXPECT_TRUE(m.levels[k].isRandom);
    ASSERT_TRUE(m.levels[k].config);
    EXPECT_TRUE(m.levels[k].config->name().starts_with("Level_Random"));
  }
  EXPECT_FALSE(m.levels[2].isRandom);
  // The configuration's name is taken from the list because the draw from the pool isn't known
  // beforehand. The origin is 0 since "Random0" or "Random1" after "Level_" is no integer.
  EXPECT_EQ(trace, (std::vector<std::string>{"lock", "index(5)", "config(" + m.levels[4].config->name() + ")",
                                             "origin(0)", "unlock"}));
  EXPECT_EQ(label->text(), "LEVEL 5");
}

// Nothing to extend the list with: the last authored level stands in, never a pick from nothing.
TEST_F(LevelManagerTest, PastTheLevelsWithAnEmptyPoolTheLastLevelIsSelected) {
  LevelManager& m = Manager(2);
  Frames(3);
  trace.clear();

  Push(m, 6);
  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "[LevelManager] Level index 6 is past the 2 levels and level_configs is empty; the last level "
                      "is selected."));
  EXPECT_EQ(m.levels.size(), 2u);
  // Index 6 falls back to index 1, the last of two levels, and is announced as number 2.
  EXPECT_EQ(trace, (std::vector<std::string>{"lock", "index(2)", "config(Level_2)", "origin(2)", "unlock"}));
}

TEST_F(LevelManagerTest, WithoutAnyLevelNothingIsAnnounced) {
  LevelManager& m = Manager(0);
  Push(m, 3);
  Frames(3);
  EXPECT_TRUE(log.Has(LogLevel::Error, "[LevelManager] No level to select: levels and level_configs are both empty."));
  // Not even a lock may appear, as no announcement follows that would unlock again.
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(m.isAnnouncementPending());
}

// The saved index is outside input: a negative one is level 1, a huge one stops at 9,999.
TEST_F(LevelManagerTest, AnIndexOutsideItsRangeIsTakenAtItsNearestEnd) {
  // The pool of one lets the list grow for the huge index: 9999 needs 10,000 entries and is
  // announced as 10000.
  LevelManager& m = Manager(2, 1);
  Frames(3);
  trace.clear();

  Push(m, -4);
  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[LevelManager] Level index -4 is not valid; level index 0 is selected."));
  // Entry 0 is the lock, so entry 1 is the announced number.
  EXPECT_EQ(trace[1], "index(1)");

  trace.clear();
  Push(m, 2'000'000'000);
  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[LevelManager] Level index 2000000000 is beyond 9999; level index 9999 is selected."));
  EXPECT_EQ(m.levels.size(), 10'000u);
  EXPECT_EQ(trace[1], "index(10000)");
}

TEST_F(LevelManagerTest, ARecordOfAnotherKindSelectsTheDefaultIndex) {
  LevelManager& m = Manager(3);
  // Differs from the 0 that the pulls answer, so the number 3 below can only come from the default
  // record.
  m._default->cur_lvl = 2;
  Frames(3);
  trace.clear();

  m.UpdateStats(std::make_shared<DataController::Data>(), true);
  Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[LevelManager] The level record is missing or of another kind"));
  EXPECT_EQ(trace[1], "index(3)");
}

// Until the request is answered the default record selects.
TEST_F(LevelManagerTest, AnUnansweredRequestSelectsWithTheDefault) {
  // Created inactive so that the answering listener is gone and the default is set before the
  // first pull.
  LevelManager& m = Manager(3, 0, true);
  m.request.RemoveAllListeners();
  m._default->cur_lvl = 1;
  object->SetActive(true);
  Frames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"lock", "index(2)", "config(Level_2)", "origin(2)", "unlock"}));
}

TEST(LevelDisplayOrigin, IsTheNumberAfterLevelAsAStandardIntegerReadsIt) {
  struct Case {
    const char* name;
    int origin;
  };
  // Leading zeros, a sign and spaces around the number are accepted; other trailing text, a
  // lower-case prefix or a value one past the int maximum gives 0, the same result as for no
  // configuration.
  const Case cases[] = {
      {"Level_7", 7},  {"Level_007", 7},  {"Level_12", 12},  {"Level_12b", 0},   {"level_7", 0},
      {"Level_-3", -3}, {"Level_+4", 4},  {"Level_ 5", 5},   {"Level_5 ", 5},    {"Level_5 5", 0},
      {"Level_", 0},   {"Level_2147483648", 0}, {"Stage_3", 0}, {"Level_1.5", 0},
  };
  for (const Case& c : cases) {
    LevelConfigSO config;
    config.setName(c.name);
    EXPECT_EQ(LevelManager::GetLevelDisplayOrigin(&config), c.origin) << c.name;
  }
  EXPECT_EQ(LevelManager::GetLevelDisplayOrigin(nullptr), 0);
}

TEST_F(LevelManagerTest, TheAuthoringCommandsFillTheLevelList) {
  LevelManager& m = Manager(0, 0, true);
  m.GenerateAllLevelsFromConfigs();
  m.AddMissingLevelsFromConfigs();
  // The Vietnamese texts say that there are no level configs to generate from, then none to add;
  // they are compared exactly.
  EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"Không có level configs nào để generate!",
                                                                     "Không có level configs nào để thêm!"}));
  LevelConfigSO& a = Config("Level_1");
  LevelConfigSO& b = Config("Level_2");
  LevelConfigSO& c = Config("Level_3");
  m.level_configs = {&a, &b};

  m.GenerateFirstLevel();
  ASSERT_EQ(m.levels.size(), 1u);
  EXPECT_EQ(m.levels[0].config.get(), &a);
  m.GenerateFirstLevel();  // only into an empty list
  EXPECT_EQ(m.levels.size(), 1u);

  m.level_configs.emplace_back(&c);
  // One of the three configurations is already listed, so two are added; a second run finds
  // nothing missing.
  m.AddMissingLevelsFromConfigs();
  EXPECT_TRUE(log.Has(LogLevel::Info, "Đã thêm 2 levels mới! Tổng: 3 levels"));
  ASSERT_EQ(m.levels.size(), 3u);
  EXPECT_EQ(m.levels[2].levelIndex, 3);
  EXPECT_EQ(m.levels[2].config.get(), &c);
  m.AddMissingLevelsFromConfigs();
  EXPECT_TRUE(log.Has(LogLevel::Info, "Không có level nào cần thêm. Levels list đã đủ!"));

  // Marked by hand to show that generating rebuilds the entries: the mark is gone afterwards,
  // though the count stays 3.
  m.levels[1].isRandom = true;
  m.GenerateAllLevelsFromConfigs();
  EXPECT_TRUE(log.Has(LogLevel::Info, "Đã generate 3 levels từ level_configs!"));
  ASSERT_EQ(m.levels.size(), 3u);
  EXPECT_FALSE(m.levels[1].isRandom);
}

}  // namespace
}  // namespace skate::testing

namespace skate::testing {
namespace {

// The scene joins the manager's request to the data center's updateLevel and the data center's
// level push to the manager's UpdateStats by name; the saved index comes through both ways.
TEST_F(RaceDataCenterTest, TheLevelManagerPullsAndIsPushedTheDataCentersIndex) {
  AddBoard("Board01");
  AddCharactor("Kai");
  RaceDataCenter& dc = Center([](RaceDataCenter& c) { c.current_lvl = 2; });

  engine::SceneObject& o = Make("LevelManager");
  // Inactive until both connections exist, since enabling it pulls at once.
  o.SetActive(false);
  auto* m = o.AddComponent<LevelManager>();
  std::vector<std::unique_ptr<LevelConfigSO>> configs;
  for (int i = 1; i <= 4; ++i) {
    configs.push_back(std::make_unique<LevelConfigSO>());
    configs.back()->setName("Level_" + std::to_string(i));
    m->levels.emplace_back(i, configs.back().get(), false);
  }
  // Both connections name their method as text, so renaming updateLevel or UpdateStats means
  // changing these strings too.
  m->request.AddPersistentListener(&dc, "updateLevel");
  dc.onLevelChanged.AddPersistentListener(m, "UpdateStats");
  std::vector<int> announced;
  m->onLevelSelectedIndex.AddListener([&](int n) { announced.push_back(n); });
  o.SetActive(true);
  EXPECT_EQ(std::dynamic_pointer_cast<LevelManager::Data>(m->_data)->cur_lvl, 2);  // the pull was answered at once

  Frames(3);
  ASSERT_FALSE(announced.empty());
  // Only the last number is compared, which leaves open how many announcements the start makes;
  // index 2 is number 3.
  EXPECT_EQ(announced.back(), 3);

  dc.current_lvl = 3;
  dc.OnLevelChanged();  // the push after NextLevel
  Frames(1);
  EXPECT_EQ(announced.back(), 4);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace skate::testing
