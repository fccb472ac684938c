// The global speed: the manager's frame-rate settings, the change reaching every follower through
// the per-object relays, and the relay's request one frame after each enable.

#include "game/foundation/global_speed/global_speed_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/foundation/global_speed/jumpable_object.h"
#include "game/foundation/global_speed/moveable_object.h"
#include "game/foundation/global_speed/update_global_speed.h"
#include "tests/support/world_test.h"

namespace {

using skate::GlobalSpeedManager;
using skate::IGlobalSpeed;
using skate::JumpableObject;
using skate::MoveableObject;
using skate::NormalSpeed;
using skate::UpdateGlobalSpeed;

// Switches an object on from its update, so that the enable happens inside a frame.
class Switcher : public engine::Behaviour {
  SKATE_TYPE(Switcher, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> target;

 protected:
  void OnUpdate() override {
    if (target) target->SetActive(true);
    target.reset();
  }
};

// An object that follows the global speed with the two demo movers and a relay, joined to the
// manager as the node adapters of a scene join them.
struct Follower {
  engine::SceneObject* object;
  MoveableObject* mover;
  JumpableObject* jumper;
  UpdateGlobalSpeed* relay;
};

class GlobalSpeedTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    manager = Make("GlobalSpeed").AddComponent<GlobalSpeedManager>();
  }

  Follower AddFollower(const std::string& name) {
    engine::SceneObject& o = Make(name);
    Follower f{&o, o.AddComponent<MoveableObject>(), o.AddComponent<JumpableObject>(), nullptr};
    f.relay = o.AddComponent<UpdateGlobalSpeed>();
    manager->trigger_on_global_speed_changed.Subscribe(f.relay, &UpdateGlobalSpeed::onGlobalSpeedChanged);
    f.relay->trigger_apply_global_speed.Subscribe(
        engine::Delegate<void(engine::SceneObject*)>([this](engine::SceneObject* obj) { manager->applyGlobalSpeed(obj); }));
    return f;
  }

  GlobalSpeedManager* manager = nullptr;
};

TEST_F(GlobalSpeedTest, ManagerTurnsVerticalSyncOffAndTargetsOneHundredTwentyFrames) {
  EXPECT_EQ(engine::Time::vSyncCount(), 0);
  EXPECT_EQ(engine::Time::targetFrameRate(), 120);
}

TEST_F(GlobalSpeedTest, AChangeReachesEveryFollowerOfEveryObjectOnce) {
  std::vector<Follower> followers{AddFollower("A"), AddFollower("B"), AddFollower("C")};
  std::vector<float> announced;
  manager->trigger_on_global_speed_changed.Subscribe(
      engine::Delegate<void(float)>([&](float s) { announced.push_back(s); }));

  manager->updateGlobalSpeed(0.5f);

  EXPECT_EQ(manager->Speed, 0.5f);
  EXPECT_EQ(announced, std::vector<float>{0.5f});
  for (const Follower& f : followers) {
    EXPECT_EQ(f.mover->Speed, 0.5f) << f.object->name();
    EXPECT_EQ(f.jumper->Speed, 0.5f) << f.object->name();
  }
  NormalSpeed plain;
  manager->applyGlobalSpeed(static_cast<IGlobalSpeed&>(plain));
  EXPECT_EQ(plain.Speed, 0.5f);
}

TEST_F(GlobalSpeedTest, ApplyingToAnObjectSetsItsOwnFollowersButNotItsChildren) {
  engine::SceneObject& parent = Make("Parent");
  auto* own = parent.AddComponent<MoveableObject>();
  auto* child = Make("Child", &parent).AddComponent<MoveableObject>();
  manager->Speed = 3;
  manager->applyGlobalSpeed(&parent);
  EXPECT_EQ(own->Speed, 3.0f);
  EXPECT_EQ(child->Speed, 1.0f);
  EXPECT_THROW(manager->applyGlobalSpeed(static_cast<engine::SceneObject*>(nullptr)), std::invalid_argument);
}

TEST_F(GlobalSpeedTest, AnEnabledObjectPicksUpTheCurrentSpeedOneFrameAfterTheEnable) {
  Follower late = AddFollower("Late");
  Frames(1);  // its first enable's request
  manager->updateGlobalSpeed(0.75f);
  late.object->SetActive(false);
  late.mover->Speed = 0.25f;  // a copy gone stale while the object was off
  late.jumper->Speed = 0.25f;

  auto* switcher = Make("Switcher").AddComponent<Switcher>();
  switcher->target = late.object;
  Frames(1);  // enabled in this frame's updates
  ASSERT_TRUE(late.object->activeSelf());
  EXPECT_EQ(late.mover->Speed, 0.25f);
  Frames(1);
  EXPECT_EQ(late.mover->Speed, 0.75f);
  EXPECT_EQ(late.jumper->Speed, 0.75f);
}

}  // namespace

SKATE_REGISTER_TYPE(Switcher)
