// The main job as the command line runs it: the demo race's report, the same for one seed, the
// generic line of other scenes, and a clear failure for a scene that does not exist or does not
// load.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "tests/app/run/run_capture.h"
#include "tests/support/temp_data_folder.h"

namespace {

using Output = skate::testing::RunOutput;
using skate::testing::Lines;

class RunTest : public ::testing::Test {
 protected:
  Output RunScene(const std::string& scene, double seconds, uint32_t seed = 7, const std::string& assetDir = "") {
    skate::app::RunOptions o;
    o.scene = scene;
    o.seconds = seconds;
    o.seed = seed;
    o.dataDir = data.path().string();
    o.assetDir = assetDir;
    return skate::testing::RunCaptured(o);
  }

  skate::testing::TempDataFolder data;
};

TEST_F(RunTest, TheDemoRaceReportsEverySecondAndTheOrderAtTheEnd) {
  const Output first = RunScene("DemoRace", 45);
  ASSERT_EQ(first.code, 0) << first.err;
  const std::vector<std::string> lines = Lines(first.out);
  // 45 headings with six racer lines each, then the order with six places.
  ASSERT_EQ(lines.size(), 45u * 7 + 7);
  EXPECT_EQ(lines[0], "t=1.00s race=0.00s");
  EXPECT_EQ(lines[7 * 44], "t=45.00s race=41.98s");
  EXPECT_EQ(lines[1].rfind("  AI 1    t=0.0080 side=+2.00m speed=0.00m/s", 0), 0u) << lines[1];
  EXPECT_NE(lines[7 * 44 + 2].find(" grounded finished"), std::string::npos) << lines[7 * 44 + 2];
  EXPECT_EQ(lines[45 * 7], "Standings: finishers in crossing order, then the rest by track progress:");
  EXPECT_NE(first.out.find(" (player)"), std::string::npos);

  // One seed, one run, to the byte; another seed draws other lanes.
  EXPECT_EQ(RunScene("DemoRace", 45).out, first.out);
  EXPECT_NE(RunScene("DemoRace", 45, 8).out, first.out);
}

TEST_F(RunTest, OtherScenesKeepTheFrameLoopLine) {
  const Output r = RunScene("MoverTestRoad", 2);
  ASSERT_EQ(r.code, 0) << r.err;
  // Two road pieces and the racer: its body, hazards holder, speed particles, model holder,
  // character (10 objects) and board (8), and its rank holder (its label and leader icon are hidden
  // while the racer stands paused), and the node events under them.
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"t=1.00s frame=60 active=45", "t=2.00s frame=120 active=45"}));
}

TEST_F(RunTest, TheTrafficPuzzleDemoPrintsItsLevelAtTheEnd) {
  const Output r = RunScene("TrafficPuzzle", 1);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 1 + 6);
  EXPECT_EQ(lines[1],
            "traffic jam level 3 difficulty 2: 8 vehicles (8 spawned), 3 perpendicular and 0 inline blockers, 4 "
            "others, about 16 moves");
  EXPECT_EQ(lines[4], ".TTGBA >");  // the target on the exit row, blocked by three vehicles across it
}

TEST_F(RunTest, AnUnknownSceneEndsWithTheKnownOnes) {
  const Output r = RunScene("NoSuchScene", 1);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("skate-race: unknown scene 'NoSuchScene' (scenes: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("DemoRace"), std::string::npos) << r.err;
}

// A scene naming files that are not there is reported with what is missing, and nothing runs.
TEST_F(RunTest, ASceneWithAMissingAssetDoesNotRun) {
  const std::filesystem::path assets = data.path() / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "Broken.json")
      << R"({"objects": [{"id": 1, "template": "templates/Gone.json", "name": "Racer"},
                         {"id": 2, "name": "Road", "components": [{"id": 3, "type": "MeshCollider",
                          "fields": {"sharedMesh": {"asset": "meshes/Gone.json"}}}]}]})";
  const Output r = RunScene("Broken", 5, 7, assets.string());
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("skate-race: scene 'Broken' did not load:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("templates/Gone.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("meshes/Gone.json"), std::string::npos) << r.err;
}

}  // namespace
