// The plug-in manager (one instance, its start-up 0.1 s of game time after the first frame, the
// defaults, a missing remote-configuration manager) and the real-time Timer.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/services/timer.h"
#include "tests/game/services/ad_services_test.h"

namespace {

// A host for Timer tasks.
class TimerHost : public engine::Behaviour {
  SKATE_TYPE(TimerHost, engine::Behaviour)
};

}  // namespace

SKATE_REGISTER_TYPE(TimerHost)

namespace skate::testing {
namespace {

// Adds nothing to AdServicesTest; it only gives these tests a suite name of their own.
class PluginManagerTest : public AdServicesTest {};

TEST_F(PluginManagerTest, ASecondPluginManagerDestroysItsOwnObject) {
  Start({.nimbral = false, .ads = false});
  // The two managers get different values, 77 and 5, so the check after the step shows which one's
  // settings are in force. The second object is looked up only after a frame has run.
  plugin->timeShowInter = 77;
  engine::SceneObject& second = Make("SecondPlugin");
  second.AddComponent<PluginManager>()->timeShowInter = 5;
  Step();
  EXPECT_EQ(world().FindObject("SecondPlugin"), nullptr);
  EXPECT_EQ(PluginManager::ins(), plugin);
  EXPECT_EQ(plugin->timeShowInter, 77);
  EXPECT_EQ(plugin->sceneObject().scene(), &world().keptScene()) << "the first survives scene loads";
}

// At 0.02 s a frame, 0.1 s is five frames. The flag must still be false after 1 + 4 frames and
// true after two more; that margin keeps the test from hanging on float rounding at the exact
// frame.
TEST_F(PluginManagerTest, TheStartUpRunsAFrameAndATenthOfASecondOfGameTimeLater) {
  Start({.ads = false});
  Step();  // the first frame
  Step(4);
  EXPECT_FALSE(plugin->isFirstOpen_Done);
  EXPECT_EQ(services->journal().Count("analytics.CheckAndFixDependencies"), 0u);
  Step(2);
  EXPECT_TRUE(plugin->isFirstOpen_Done);
  EXPECT_EQ(services->journal().Count("analytics.CheckAndFixDependencies"), 1u)
      << "the remote configuration starts in the same frame";
}

// The 100 frames would be 2 s at normal speed, far beyond the delay, so only a wait on scaled time
// can still be pending. Once the scale is back at 1, seven frames are enough, as in the test
// above.
TEST_F(PluginManagerTest, WithTheTimeScaleAtZeroTheStartUpWaits) {
  Start({.ads = false});
  engine::Time::setTimeScale(0);
  Step(100);
  EXPECT_FALSE(plugin->isFirstOpen_Done);
  engine::Time::setTimeScale(1);
  Step(7);
  EXPECT_TRUE(plugin->isFirstOpen_Done);
}

// With no remote values to take over, timeShowInter keeps its default of 300, and the start-up
// still reaches its end.
TEST_F(PluginManagerTest, WithoutTheRemoteConfigurationManagerTheStartUpLogsAndCarriesOn) {
  Start({.nimbral = false, .ads = false});
  Step(10);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NimbralManager is missing"));
  EXPECT_TRUE(plugin->isFirstOpen_Done);
  EXPECT_EQ(plugin->timeShowInter, 300);
}

// The values are read before any frame is stepped, so the delayed start-up has not had a chance to
// change them.
TEST_F(PluginManagerTest, TheDefaultsAreTheSettingsOfAFreshManager) {
  Start({.nimbral = false, .ads = false});
  EXPECT_FALSE(plugin->isCDPR_CCPA);
  EXPECT_FALSE(plugin->AOA_FirstOpen);
  EXPECT_TRUE(plugin->AOA_SwitchApps);
  EXPECT_FALSE(plugin->isIOS);
  EXPECT_FALSE(plugin->isRemoveAllAds);
  EXPECT_EQ(plugin->AOA_SwitchApps_Seconds, 15);
  EXPECT_EQ(plugin->timeShowInter, 300);
  EXPECT_EQ(plugin->timeStartShowInter, 180);
  EXPECT_EQ(plugin->levelStartShowInter, 0);
  for (int day : {plugin->timeShowInterDay1, plugin->timeShowInterDay2, plugin->timeShowInterDay7}) EXPECT_EQ(day, -1);
  EXPECT_EQ(plugin->GetSecondsSinceInstall(), 0);
}

TEST_F(PluginManagerTest, ATimerTaskRunsOnRealTimeAndOnlyWhileItsHostLives) {
  TimerHost* host = Make("Host").AddComponent<TimerHost>();
  TimerHost* other = Make("Other").AddComponent<TimerHost>();
  int ran = 0;
  int otherRan = 0;
  engine::Time::setTimeScale(0);
  Timer::Schedule(*host, 2, [&] { ++ran; });
  Timer::Schedule(*other, 0.5f, [&] { ++otherRan; });
  EXPECT_EQ(Timer::behaviour.get(), other) << "the latest host";
  // 99 frames make 1.98 s, just short of the 2 s task; two more bring 2.02 s.
  Step(99);
  EXPECT_EQ(ran, 0);
  Step(2);
  EXPECT_EQ(ran, 1) << "2 s of real time at a time scale of 0";
  EXPECT_EQ(otherRan, 1) << "a later Schedule did not affect the earlier routine";
  engine::Time::setTimeScale(1);

  // The host is destroyed before its 0.2 s are up, and 20 frames (0.4 s) would have been enough
  // for a live one, so ran stays at 1.
  Timer::Schedule(*host, 0.2f, [&] { ++ran; });
  world().Destroy(&host->sceneObject());
  Step(20);
  EXPECT_EQ(ran, 1) << "the host went first";
}

}  // namespace
}  // namespace skate::testing
