// The haptic presets as the event graph reaches them (by name): exactly one call on the device each,
// nothing while the switch is off except Cancel, and the facade's start-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_info.h"
#include "engine/services/scripted/scripted_services.h"
#include "game/presentation/vibrate_controller.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

class VibrateControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    scenario = std::make_unique<engine::ServiceScenario>();
    scenario->vibration.osVersion = 33;
    services = &engine::ScriptedServices::Install(world(), *scenario);
    haptics = Make("VibrateController").AddComponent<VibrateController>();
    services->journal().Clear();
  }

  // The device calls since the last look, as "Vibrate(milliseconds=34)".
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const engine::JournalEntry& e : services->journal().Entries()) {
      std::string text = e.ToString();
      out.push_back(text.substr(text.find("vibration.") + std::string("vibration.").size()));
    }
    services->journal().Clear();
    return out;
  }

  // Calls a member without arguments by name, as a node listener does.
  void CallByName(const std::string& name) {
    for (const engine::MethodInfo* m : haptics->type()->FindMethods(name))
      if (m->params.empty()) {
        m->Invoke(haptics, {});
        return;
      }
    ADD_FAILURE() << "no member " << name << " without arguments";
  }

  std::unique_ptr<engine::ServiceScenario> scenario;
  engine::ScriptedServices* services = nullptr;
  VibrateController* haptics = nullptr;
};

struct Preset {
  const char* name;
  const char* call;
};

const Preset kPresets[] = {
    {"Vibrate", "Vibrate()"},
    {"Pop", "Vibrate(milliseconds=34)"},
    {"Peek", "Vibrate(milliseconds=10)"},
    {"Soft", "Vibrate(milliseconds=40)"},
    {"Medium", "Vibrate(milliseconds=100)"},
    {"Hard", "Vibrate(milliseconds=200)"},
    {"Nope", "Vibrate(pattern=0,50,50,50, repeat=-1)"},
    {"Double", "Vibrate(pattern=0,60,50,60, repeat=-1)"},
    {"Burst", "Vibrate(pattern=0,50,40,50,40,50, repeat=-1)"},
    {"Impact", "Vibrate(pattern=0,80,30,40, repeat=-1)"},
    {"Explosion", "Vibrate(pattern=0,150,60,200,80,250, repeat=-1)"},
    {"Crash", "Vibrate(pattern=0,200,100,80, repeat=-1)"},
    {"Success", "Vibrate(pattern=0,50,50,30, repeat=-1)"},
    {"Fail", "Vibrate(pattern=0,60,50,60,50,40, repeat=-1)"},
};

TEST_F(VibrateControllerTest, EachPresetIsOneDeviceCallAndNoneWhileSwitchedOff) {
  for (const Preset& p : kPresets) {
    SCOPED_TRACE(p.name);
    haptics->enableVibration = true;
    CallByName(p.name);
    CallByName(p.name);  // a fresh pattern each time: the second call is the same
    EXPECT_EQ(Calls(), (std::vector<std::string>{p.call, p.call}));
    haptics->enableVibration = false;
    CallByName(p.name);
    EXPECT_TRUE(Calls().empty());
  }
}

TEST_F(VibrateControllerTest, TheOverloadsPassTheirArgumentsOnAndCancelIsNeverSilenced) {
  haptics->Vibrate(int64_t{250});
  haptics->Vibrate({100, 20, 30}, 1);
  haptics->Vibrate(std::vector<int64_t>{}, -1);  // an empty pattern goes to the device as it is
  haptics->Cancel();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Vibrate(milliseconds=250)", "Vibrate(pattern=100,20,30, repeat=1)",
                                               "Vibrate(pattern=, repeat=-1)", "Cancel()"}));
  haptics->enableVibration = false;
  haptics->Vibrate(int64_t{250});
  haptics->Vibrate({100, 20, 30}, 1);
  haptics->Cancel();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Cancel()"}));
}

TEST_F(VibrateControllerTest, StartsTheDeviceLogsItsVersionAndOutlivesTheScene) {
  services->journal().Clear();
  engine::SceneObject& o = Make("Haptics2");
  auto* second = o.AddComponent<VibrateController>();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Initialize()", "OsVersion()"}));
  EXPECT_TRUE(log.Contains("[VibrateController] Initialized. Android version: 33"));
  EXPECT_TRUE(second->enableVibration);
  // Kept across loads, and without a singleton check: both copies live on.
  EXPECT_EQ(haptics->sceneObject().scene(), &world().keptScene());
  EXPECT_EQ(o.scene(), &world().keptScene());
}

}  // namespace
}  // namespace skate::testing
