// The game as the command line plays it without --scene: "Bootstrap" into "MainGame", the level
// placed and raced, and the clear failure of a bootstrap whose target scene never comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/run_options.h"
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

TEST_F(MainJobTest, TheBootstrapOpensMainGameWhichPlacesTheFirstLevelAndStartsItsRace) {
  const RunOutput r = Play(1);
  const std::vector<std::string> stages = Stages(r.out);
  ASSERT_GE(stages.size(), 3u) << r.out << r.err;
  EXPECT_EQ(stages[0], "MainGame activated");
  EXPECT_EQ(stages[1], "Level_1 placed (6 racers)");
  EXPECT_EQ(stages[2], "race started");
  // Once the race runs, a line per simulated second.
  EXPECT_NE(r.out.find("] Player rank "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[summary] levels "), std::string::npos) << r.out;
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
