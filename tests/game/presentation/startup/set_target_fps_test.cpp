// The frame and log settings: the log switched off silences every line, errors included; of this
// component and the global speed manager, the one created later sets the frame rate.

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "game/foundation/global_speed/global_speed_manager.h"
#include "game/presentation/startup/set_target_fps.h"
#include "tests/support/component_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// Each test creates the settings component, in one case next to a GlobalSpeedManager, and reads
// the global state it leaves behind: the log switch, the target frame rate and the vsync count.
// These are static and shared by all tests in the process, so TearDown turns the log on again.
class SetTargetFPSTest : public ComponentTest {
 protected:
  void TearDown() override {
    engine::Log::SetEnabled(true);
    ComponentTest::TearDown();
  }
  SetTargetFPS& MakeSettings(bool isLogOn) {
    return AddConfigured<SetTargetFPS>("Settings", [&](SetTargetFPS& s) { s.isLogOn = isLogOn; });
  }
};

TEST_F(SetTargetFPSTest, WithTheLogOffNothingIsLoggedNotEvenErrors) {
  MakeSettings(false);
  EXPECT_FALSE(engine::Log::Enabled());
  engine::Log::Error("[Somewhere] broke");
  engine::Log::Warning("[Somewhere] odd");
  engine::Log::Info("[Somewhere] fine");
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(SetTargetFPSTest, WithTheLogOnEveryLevelIsLogged) {
  // Switched off first, so that the three entries prove that the component turned the log on and
  // did not just find it on.
  engine::Log::SetEnabled(false);
  MakeSettings(true);
  engine::Log::Error("e");
  engine::Log::Warning("w");
  engine::Log::Info("i");
  EXPECT_EQ(log.entries().size(), 3u);
}

// Both components write the same global frame rate, and the last write stays: 120 when the speed
// manager comes second, 60 when the settings do.
TEST_F(SetTargetFPSTest, TheLaterOfItAndTheGlobalSpeedManagerSetsTheFrameRate) {
  struct Row {
    bool settingsFirst;
    int frameRate;
  };
  for (Row row : {Row{true, GlobalSpeedManager::kTargetFrameRate}, Row{false, SetTargetFPS::kTargetFrameRate}}) {
    SCOPED_TRACE(row.settingsFirst ? "settings first" : "global speed manager first");
    // Set to a value other than the expected 0 in each round, so that the check below cannot pass
    // on a leftover.
    engine::Time::setVSyncCount(1);
    if (row.settingsFirst) MakeSettings(true);
    Make("GlobalSpeed").AddComponent<GlobalSpeedManager>();
    if (!row.settingsFirst) MakeSettings(true);
    EXPECT_EQ(engine::Time::targetFrameRate(), row.frameRate);
    EXPECT_EQ(engine::Time::vSyncCount(), 0);
  }
  EXPECT_EQ(GlobalSpeedManager::kTargetFrameRate, 120);
  EXPECT_EQ(SetTargetFPS::kTargetFrameRate, 60);
}

}  // namespace
}  // namespace skate::testing
