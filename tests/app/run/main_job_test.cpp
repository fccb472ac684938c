// The game as the command line plays it without --scene: "Bootstrap" into "MainGame", levels played
// through from the load to the next level's with the coins picked on the way paid at the end, the
// booster's gift claimed and its nitro used once the button is unlocked, saved and continued by a
// second run, one output per seed, and the clear failure of a bootstrap whose target scene never
// comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_options.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/local_storage.h"
#include "tests/app/run/run_capture.h"
#include "tests/support/temp_data_folder.h"

namespace skate::testing {
namespace {

class MainJobTest : public ::testing::Test {
 protected:
  RunOutput Play(int levels, uint32_t seed = 5, const std::string& assetDir = "") {
    app::RunOptions o;
    o.levels = levels;
    o.seed = seed;
    o.dataDir = data.path().string();
    o.assetDir = assetDir;
    return RunCaptured(o);
  }

  // The stage names of the output, without their times: "[stage   0.10s] MainGame activated".
  static std::vector<std::string> Stages(const std::string& out) {
    std::vector<std::string> stages;
    for (const std::string& line : Lines(out))
      if (line.rfind("[stage", 0) == 0) stages.push_back(line.substr(line.find("] ") + 2));
    return stages;
  }

  TempDataFolder data;
};

// The saved game's record of a root field ("coin", "current_lvl"), read back from the data folder.
nlohmann::json SavedValue(const std::string& field) {
  const nlohmann::json doc = nlohmann::json::parse(engine::LocalStorage::GetString("GameSave", "{}"));
  for (const auto& item : doc.value("items", nlohmann::json::array()))
    if (item.value("key", "") == "root." + field) return nlohmann::json::parse(item.value("value", "{}"));
  return nlohmann::json::object();
}
int SavedInt(const std::string& field) { return SavedValue(field).value("integer", -1); }

// The number in a stage's text after `before` ("reward claimed: 50 shown" after "claimed: ").
int NumberAfter(const std::string& text, const std::string& before) {
  const size_t at = text.find(before);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + before.size());
}

// Whether a reward total carries the race's picked coins: the board's total is the picked coins, a
// base of 50 and 5 per claimed row; the wheel shows it multiplied by 2, 3 or 4.
bool CarriesPicked(int shown, int picked, bool wheel) {
  for (int times : wheel ? std::vector<int>{2, 3, 4} : std::vector<int>{1}) {
    const int rows = shown / times - 50 - picked;
    if (shown % times == 0 && rows >= 0 && rows % 5 == 0) return true;
  }
  return false;
}

TEST_F(MainJobTest, TwoLevelsArePlayedThroughTheirStagesInOrderAndSaved) {
  const RunOutput r = Play(2);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::vector<std::string> stages = Stages(r.out);
  // Each level's stages, in order; on the way the player may spin the wheel and buy an upgrade.
  const std::vector<std::string> level = {"placed (6 racers, ", "race started", "6 racers ranked", "Player finished ",
                                          "reward claimed: ", "result board left: ", "garage left for the next level"};
  std::vector<std::string> expected = {"MainGame activated"};
  for (const char* name : {"Level_1 ", "Level_2 "})
    for (const std::string& s : level) expected.push_back(&s == &level[0] ? name + s : s);
  size_t next = 0;
  int upgrades = 0, ads = 0, shown = -1;
  bool adOnScreen = false;
  int picked = -1;  // on the level last finished
  int pickedInAll = 0;
  bool wheel = false;
  for (const std::string& stage : stages) {
    // Shows and closes alternate, and nothing is pressed while an advertisement covers the screen (the
    // wheel's claim is told as the advertisement its stop asked for comes up).
    if (stage == "advertisement shown" || stage == "advertisement closed") {
      EXPECT_NE(stage == "advertisement shown", adOnScreen) << stage;
      adOnScreen = stage == "advertisement shown";
      ads += adOnScreen;
      continue;
    }
    if (adOnScreen) {
      EXPECT_TRUE(wheel && stage.rfind("reward claimed: ", 0) == 0) << stage;
    }
    if (stage.rfind("upgrade bought: ", 0) == 0) {
      ++upgrades;
      continue;
    }
    if (stage == "wheel spun") {  // the reward's other road, on some levels
      wheel = true;
      continue;
    }
    if (stage.rfind("Player finished ", 0) == 0) {
      picked = NumberAfter(stage, "s, ");
      pickedInAll += picked;
      wheel = false;
      // The first level's coin jumps lie on the player's line.
      if (stage.find(" on Level_1 ") != std::string::npos) {
        EXPECT_GT(picked, 0) << stage;
      }
    }
    // The coins picked in the race reach the reward screen.
    if (stage.rfind("reward claimed: ", 0) == 0) {
      EXPECT_TRUE(CarriesPicked(NumberAfter(stage, "claimed: "), picked, wheel)) << stage << " after " << picked;
    }
    ASSERT_LT(next, expected.size()) << stage;
    EXPECT_EQ(stage.rfind(expected[next], 0), 0u) << "stage " << next << ": " << stage;
    ++next;
    // The coins paid are the total the reward screen showed.
    if (stage.rfind("reward claimed: ", 0) == 0) shown = NumberAfter(stage, "claimed: ");
    if (stage.rfind("result board left: ", 0) == 0) {
      EXPECT_EQ(NumberAfter(stage, "left: "), shown) << stage;
    }
  }
  EXPECT_EQ(next, expected.size());
  EXPECT_FALSE(adOnScreen);
  EXPECT_GE(upgrades, 1) << r.out;
  EXPECT_NE(r.out.find("] Player rank "), std::string::npos);

  // The summary is what was saved.
  const std::string summary = Lines(r.out).back();
  ASSERT_EQ(summary.rfind("[summary] levels 2 | ranks Level_1: ", 0), 0u) << summary;
  EXPECT_EQ(NumberAfter(summary, "| level index "), 2);
  EXPECT_EQ(NumberAfter(summary, "| upgrades bought "), upgrades);
  EXPECT_EQ(NumberAfter(summary, "| ads shown "), ads);
  EXPECT_EQ(NumberAfter(summary, "| coins picked "), pickedInAll);
  engine::DataFolder::Set(data.path().string());
  EXPECT_EQ(SavedInt("current_lvl"), 2);
  EXPECT_EQ(SavedInt("coin"), NumberAfter(summary, "| coins "));
  // Each won level is a stage clear for the one character that needs clears (Zoe, 3 authored).
  EXPECT_EQ(SavedInt("charactors[3].clear_count"), 1);
  engine::LocalStorage::Close();
}

TEST_F(MainJobTest, TheThirdLevelsBoosterGiftIsClaimedAndItsNitroBoostsThePlayer) {
  const RunOutput r = Play(3);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  // The button is hidden on the first level and locked on the second; reaching the third shows the
  // booster's unlock notice, whose claim is one charge, spent on a straight (no advertisement needed).
  std::vector<std::string> nitro;
  std::string level;
  for (const std::string& stage : Stages(r.out)) {
    if (stage.find(" placed (") != std::string::npos) level = stage.substr(0, stage.find(' '));
    if (stage == "race started") nitro.push_back(level + ": " + stage);
    if (stage.rfind("nitro ", 0) == 0 || stage.rfind("booster ", 0) == 0) nitro.push_back(level + ": " + stage);
  }
  EXPECT_EQ(nitro, (std::vector<std::string>{"Level_1: race started", "Level_2: race started",
                                             "Level_3: booster gift claimed", "Level_3: race started",
                                             "Level_3: nitro used (0 left), boosting"}))
      << r.out;
  engine::DataFolder::Set(data.path().string());
  EXPECT_EQ(SavedInt("nitro_count"), 0);
  EXPECT_EQ(SavedValue("isUnlockedBooster").value("boolean", false), true);
  engine::LocalStorage::Close();
}

// The daily missions start locked and open once the player reaches the fourth level; from then on the
// coins the result board pays count for the first mission, "earn_coins", kept in the saved mission
// state.
TEST_F(MainJobTest, TheDailyMissionsOpenAtTheFourthLevelAndCountTheCoinsEarnedFromThen) {
  const RunOutput r = Play(4);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  std::string level;
  int paidOnTheFourth = -1;
  for (const std::string& stage : Stages(r.out)) {
    if (stage.find(" placed (") != std::string::npos) level = stage.substr(0, stage.find(' '));
    if (level == "Level_4" && stage.rfind("result board left: ", 0) == 0) paidOnTheFourth = NumberAfter(stage, "left: ");
  }
  ASSERT_GT(paidOnTheFourth, 0) << r.out;
  engine::DataFolder::Set(data.path().string());
  EXPECT_EQ(engine::LocalStorage::GetInt("DailyMission_Unlocked"), 1);
  const nlohmann::json state = nlohmann::json::parse(engine::LocalStorage::GetString("DailyMission_State", "{}"));
  EXPECT_EQ(state.value("setIndex", -1), 0);
  const nlohmann::json subs = state.value("subs", nlohmann::json::array());
  ASSERT_FALSE(subs.empty()) << state.dump();
  EXPECT_EQ(subs[0].value("missionId", ""), "earn_coins");
  EXPECT_EQ(subs[0].value("currentCount", -1), std::min(paidOnTheFourth, subs[0].value("targetCount", 0)))
      << state.dump();
  engine::LocalStorage::Close();
}

TEST_F(MainJobTest, ASecondRunOnTheSameDataGoesOnFromTheSavedLevelWithItsCoins) {
  const RunOutput first = Play(1);
  ASSERT_EQ(first.code, 0) << first.err;
  const int coins = NumberAfter(Lines(first.out).back(), "| coins ");
  const RunOutput second = Play(1);
  ASSERT_EQ(second.code, 0) << second.err;
  const std::vector<std::string> stages = Stages(second.out);
  ASSERT_GE(stages.size(), 2u);
  EXPECT_EQ(stages[1], "Level_2 placed (6 racers, " + std::to_string(coins) + " coins)");
}

TEST_F(MainJobTest, OneSeedPrintsOneRunAndAnotherSeedAnotherRace) {
  auto runIn = [](uint32_t seed) {
    TempDataFolder own;
    app::RunOptions o;
    o.levels = 1;
    o.seed = seed;
    o.dataDir = own.path().string();
    return RunCaptured(o).out;
  };
  const std::string first = runIn(5);
  EXPECT_EQ(runIn(5), first);
  EXPECT_NE(runIn(6), first);
}

TEST_F(MainJobTest, ABootstrapWhoseTargetSceneNeverComesEndsWithAClearError) {
  const std::filesystem::path assets = data.path() / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::copy_file(std::filesystem::path(SKATE_ASSET_DIR) / "scenes" / "Bootstrap.json",
                             assets / "scenes" / "Bootstrap.json");
  const RunOutput r = Play(1, 5, assets.string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("skate-race: \"Bootstrap\" did not open \"MainGame\" within 10 simulated seconds"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Stages(r.out), std::vector<std::string>{});
}

TEST(MainJobOptions, LevelsAndDateAreCheckedBeforeAnythingRuns) {
  struct Case {
    std::vector<const char*> args;
    bool runs;
  };
  const std::vector<Case> cases = {
      {{"--levels", "3", "--date", "2024-02-29"}, true},
      {{"--date", "2025-06-01 18:30:00"}, true},
      {{"--levels", "0"}, false},
      {{"--levels", "1.5"}, false},
      {{"--levels", "many"}, false},
      {{"--date", "2025-02-30"}, false},
      {{"--date", "2025-06-01 25:00:00"}, false},
      {{"--date"}, false},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("skate-race")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    app::RunOptions o;
    int code = -1;
    ::testing::internal::CaptureStderr();
    const bool runs = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, code);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(runs, c.runs) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    if (!runs) {
      EXPECT_EQ(code, 2);
    }
  }
}

}  // namespace
}  // namespace skate::testing
