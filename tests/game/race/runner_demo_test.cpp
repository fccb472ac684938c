// Runner demo and test components: the hop, the stats request and its answer, spawn set-up, the
// ripper, the coin pickup, ragdoll switching and the blend back, and the child dropdown.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/dropdown.h"
#include "game/race/demos/runner/animation_blender.h"
#include "game/race/demos/runner/child_dropdown_controller.h"
#include "game/race/demos/runner/coin_consumer.h"
#include "game/race/demos/runner/jump_animation.h"
#include "game/race/demos/runner/npc_init.h"
#include "game/race/demos/runner/ragdoll_manager.h"
#include "game/race/demos/runner/ripper.h"
#include "game/race/demos/runner/stats_center.h"
#include "tests/support/callback_recorder.h"
#include "tests/support/component_test.h"
#include "tests/support/expect_math.h"

namespace skate::testing {
namespace {

using engine::Value;
using engine::Vec3;

// Checks the hop of a board through its height over time. The expected heights come from a jump of
// 2 units that lasts 0.5 s, with its peak at 0.25 s.
class HopTest : public ComponentTest {
 protected:
  JumpAnimation& Board() {
    // Starts at a height of 1 and away from the origin, so a hop that worked from zero, or that
    // disturbed x and z, would be noticed.
    JumpAnimation& j = Add<JumpAnimation>("Board", Vec3(3, 1, 4));
    Frame();
    return j;
  }
  float Height(const JumpAnimation& j) { return j.transform().localPosition().y; }
};

TEST_F(HopTest, PeaksAtTheJumpHeightHalfWayAndLandsOnTheStartHeight) {
  JumpAnimation& j = Board();
  j.StartJump();
  Seconds(0.25f);
  EXPECT_NEAR(Height(j), 1 + 2, 1e-4f);
  EXPECT_TRUE(j.IsJumping());
  Seconds(0.25f);
  EXPECT_FALSE(j.IsJumping());
  // Compared exactly: the last step must put the start height back and not leave the curve's last
  // value, or small errors would add up over many hops.
  EXPECT_EQ(Height(j), 1);
  ExpectVec(j.transform().localPosition(), Vec3(3, 1, 4), 0);
}

// At 60 frames a second the hop is 1 + 5 + 9 = 15 frames old at the end, which is 0.25 s and the
// peak. Had the second press restarted it, it would be 9 frames old and still below the peak.
TEST_F(HopTest, SpaceStartsAHopButDoesNotRestartOne) {
  JumpAnimation& j = Board();
  engine::Input::KeyDown(engine::KeyCode::Space);
  Frame();
  EXPECT_TRUE(j.IsJumping());
  // The key has to go up first, or the second KeyDown would not count as a new press.
  engine::Input::KeyUp(engine::KeyCode::Space);
  Frames(5);  // 0.1 s into the hop
  engine::Input::KeyDown(engine::KeyCode::Space);  // during the hop
  Frames(9);  // 0.25 s into it: the peak
  EXPECT_NEAR(Height(j), 3, 1e-4f);
}

// Builds a runner whose mover begins with velocity (0, 0, 1), a known value that shows whether an
// answer has changed it.
class RunnerNpcTest : public ComponentTest {
 protected:
  NPC_Init& Npc() {
    engine::SceneObject& o = Make("Runner");
    // Kept inactive until the mover is assigned, so the component does not start up with its
    // reference unset.
    o.SetActive(false);
    // Points to the mover of the runner made last; a second Npc() call replaces it.
    mover = o.AddComponent<MoveableObject>();
    mover->moveData.velocity = Vec3(0, 0, 1);
    NPC_Init* npc = o.AddComponent<NPC_Init>();
    npc->moveableObject = mover;
    o.SetActive(true);
    return *npc;
  }
  MoveableObject* mover = nullptr;
};

// The recorder listens but sends no answer, so it raises the subscriber count to 1 and leaves the
// stats alone. The request goes out in the runner's first frame, which leaves time to subscribe
// after creating it.
TEST_F(RunnerNpcTest, WithNoStatsCentreTheRequestFindsNoListenerAndTheVelocityStays) {
  NPC_Init& npc = Npc();
  Recorder<IUpdateStats*> requests(npc.onRequestUpdateStats);
  EXPECT_EQ(requests.count(), 0u);  // one frame later
  Frame();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[StatsCenter_UpdateNPC] requestUpdateStats subscriber count = 1"));
  ASSERT_EQ(requests.count(), 1u);
  EXPECT_EQ(requests.last(), &npc);

  NPC_Init& lonely = Npc();
  Frame();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[StatsCenter_UpdateNPC] requestUpdateStats subscriber count = 0"));
  EXPECT_FALSE(lonely.isUpdateStats);
  // `mover` belongs to the second runner by now, the one without a listener.
  EXPECT_EQ(mover->moveData.velocity, Vec3(0, 0, 1));
}

// The request carries the requester itself, and the centre answers by calling back into it. The
// velocity is compared with the one the centre kept and with its bounds, as no exact value is
// fixed here.
TEST_F(RunnerNpcTest, TheStatsCentreAnswersWithAVelocityInItsRangesAndTheTarget) {
  auto& center = Add<StatsCenter>("Stats Center");
  engine::Transform& finish = Make("Finish").transform();
  center.npcTarget = &finish;
  NPC_Init& npc = Npc();
  npc.onRequestUpdateStats += [&](IUpdateStats* who) { center.UpdateNPC(who); };
  Frame();
  EXPECT_TRUE(npc.isUpdateStats);
  const Vec3 v = mover->moveData.velocity;
  EXPECT_EQ(v, center.npcVelocity);
  EXPECT_GE(v.x, -1);
  EXPECT_LE(v.x, 1);
  EXPECT_EQ(v.y, 0);
  EXPECT_GE(v.z, 0.5f);
  EXPECT_LE(v.z, 2);
  EXPECT_EQ(mover->moveData.targetObject.get(), &finish);
  center.UpdateNPC(nullptr);  // no requester: nothing
}

// An answer holds the velocity in slot 0 and the target in slot 1, and each is checked by itself.
// A number in slot 0 is skipped while the target beside it is still taken, and the runner counts
// as updated even so. A null answer changes nothing.
TEST_F(RunnerNpcTest, AnswersOfOtherKindsAreLeftAlone) {
  NPC_Init& npc = Npc();
  engine::Transform& finish = Make("Finish").transform();
  npc.UpdateStats(engine::MakeArgs({Value(4.0f), Value(&finish)}));
  EXPECT_TRUE(npc.isUpdateStats);
  EXPECT_EQ(mover->moveData.velocity, Vec3(0, 0, 1));
  EXPECT_EQ(mover->moveData.targetObject.get(), &finish);
  npc.UpdateStats(nullptr);
  npc.UpdateStats(engine::MakeArgs({Value(Vec3(2, 0, 0)), Value("Finish")}));
  EXPECT_EQ(mover->moveData.velocity, Vec3(2, 0, 0));
  EXPECT_EQ(mover->moveData.targetObject.get(), &finish);
}

// The values go by position: place, uniform scale, direction, speed, target. Direction and speed
// are multiplied, so (0, 0, 1) at speed 3 gives a velocity of (0, 0, 3).
TEST_F(RunnerNpcTest, OnInitPlacesScalesAimsAndShowsTheCharacter) {
  NPC_Init& npc = Npc();
  engine::Transform& finish = Make("Finish").transform();
  // Switched off first, so the check below proves that OnInit shows the character.
  npc.sceneObject().SetActive(false);
  npc.OnInit(engine::MakeArgs({Value(Vec3(1, 0, 2)), Value(2.0f), Value(Vec3(0, 0, 1)), Value(3), Value(&finish)}));
  EXPECT_TRUE(npc.sceneObject().activeSelf());
  EXPECT_EQ(npc.transform().position(), Vec3(1, 0, 2));
  EXPECT_EQ(npc.transform().localScale(), Vec3(2.0f));
  EXPECT_EQ(mover->moveData.velocity, Vec3(0, 0, 3));
  EXPECT_EQ(mover->moveData.targetObject.get(), &finish);
  npc.OnInit(engine::MakeArgs({Value("here")}));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[NPC_Init] OnInit: value 0 is not a 3D vector; it is skipped."));
  EXPECT_EQ(npc.Layer(), DisplayLayer::MainObject);
}

// The runner moves 0.1 a frame from z = -3, so 60 frames can take it as far as z = 3, right
// through the trigger, which is 1 deep.
TEST_F(ComponentTest, WhateverEntersTheRipperIsDestroyed) {
  AddConfigured<engine::BoxCollider>("Ripper", [](engine::BoxCollider& c) {
    c.setIsTrigger(true);
    c.setSize(Vec3(4, 4, 1));
    c.sceneObject().AddComponent<Ripper>();
  });
  // A Ref reads as null once its object is destroyed, which ends the loop; a raw pointer would be
  // left dangling.
  engine::Ref<engine::SceneObject> runner = &Make("Runner");
  runner->transform().setPosition(Vec3(0, 0, -3));
  runner->AddComponent<engine::SphereCollider>();
  auto* body = runner->AddComponent<engine::Rigidbody>();
  // Kinematic, so that its motion comes from the steps below and not from gravity.
  body->setIsKinematic(true);
  for (int i = 0; i < 60 && runner; ++i) {
    runner->transform().setPosition(runner->transform().position() + Vec3(0, 0, 0.1f));
    Frame();
  }
  EXPECT_EQ(runner, nullptr);
}

// Covers both cases: with no target there is a warning, and with one the target is destroyed. The
// log texts are matched in full, so a change of wording in the component has to be made here too.
TEST_F(ComponentTest, TakingTheCoinReportsItAndDestroysItsTarget) {
  auto& coin = Add<CoinConsumer>("Coin");
  coin.ConsumeSuccess();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "⚠️ targetToDestroy chưa được gán trong Inspector!"));
  engine::Ref<engine::SceneObject> gem = &Make("Gem");
  coin.type()->FindField("targetToDestroy")->set(&coin, Value(gem.get()));
  // Subscribed after the first call, so the count covers the call with a target alone.
  RaiseCounter taken(coin.onCoinConsumeSuccess);
  coin.ConsumeSuccess();
  EXPECT_EQ(taken.count, 1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "💥 Đã Destroy: Gem"));
  // The object is looked for after the next frame, as destruction need not be finished when
  // ConsumeSuccess returns.
  Frame();
  EXPECT_EQ(gem, nullptr);
}

// A character with a body and collider on its root and another pair on one limb, so tests can tell
// what is switched on the limb from what must be left alone on the root.
class RagdollTest : public ComponentTest {
 protected:
  RagdollManager& Character(bool startRagdoll = false) {
    engine::SceneObject& root = Make("Character");
    // Inactive while it is put together: the manager collects the bodies and reads startRagdoll
    // when it is created, so the limb and the flag must be there first.
    root.SetActive(false);
    animator = root.AddComponent<engine::Animator>();
    rootBody = root.AddComponent<engine::Rigidbody>();
    rootCollider = root.AddComponent<engine::BoxCollider>();
    engine::SceneObject& arm = Make("Arm", &root);
    armBody = arm.AddComponent<engine::Rigidbody>();
    armCollider = arm.AddComponent<engine::SphereCollider>();
    auto* ragdoll = root.AddComponent<RagdollManager>();
    ragdoll->startRagdoll = startRagdoll;
    root.SetActive(true);
    return *ragdoll;
  }
  engine::Animator* animator = nullptr;
  engine::Rigidbody *rootBody = nullptr, *armBody = nullptr;
  engine::Collider *rootCollider = nullptr, *armCollider = nullptr;
};

TEST_F(RagdollTest, LimbsAreHeldStillAtCreationAndHandedToPhysicsOnRequest) {
  RagdollManager& r = Character();
  // The list holds the root's body as well as the arm's, although switching leaves the root's
  // alone. Code that walks the list has to keep that exception.
  EXPECT_EQ(r.ragdollBodies.size(), 2u);
  EXPECT_TRUE(armBody->isKinematic());
  EXPECT_FALSE(armCollider->enabled());
  EXPECT_FALSE(rootBody->isKinematic());  // its own object's are never touched
  EXPECT_TRUE(rootCollider->enabled());

  r.EnableRagdoll(true);
  EXPECT_FALSE(armBody->isKinematic());
  EXPECT_TRUE(armCollider->enabled());
  // The animator goes off while physics moves the limbs, as both would otherwise drive the same
  // pose.
  EXPECT_FALSE(animator->enabled());

  r.transform().SetPositionAndRotation(Vec3(5, 0, 0), engine::math::Euler(0, 30, 0));
  // The reset takes a position but no rotation: the 30 degree turn set above is cleared to
  // identity.
  r.ResetToAnimation(Vec3(1, 0, 1));
  EXPECT_TRUE(armBody->isKinematic());
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(r.transform().position(), Vec3(1, 0, 1));
  ExpectRotation(r.transform().rotation(), engine::math::kIdentity, 0);
}

TEST_F(RagdollTest, StartRagdollSwitchesItOnAtCreation) {
  Character(true);
  EXPECT_FALSE(armBody->isKinematic());
  EXPECT_FALSE(animator->enabled());
}

// A blend lasts 0.5 s. The second request comes at 0.25 s; if it started the blend over, it would
// still be running at the final check, with its end at 0.75 s.
TEST_F(RagdollTest, ABlendRequestedWhileOneRunsIsIgnored) {
  RagdollManager& r = Character(true);
  auto& blender = Add<AnimationBlender>("Blender");
  // Without a ragdoll manager the call must return before it marks a blend as running, or later
  // requests would be ignored.
  blender.BlendToAnimation();  // no ragdoll manager: nothing
  EXPECT_FALSE(blender.IsBlending());
  blender.ragdollManager = &r;
  blender.animator = animator;
  Frame();
  blender.BlendToAnimation();
  EXPECT_TRUE(blender.IsBlending());
  // The animator and the limbs are switched back as soon as the blend is requested, not when it
  // ends.
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(armBody->isKinematic());
  Seconds(0.25f);
  blender.BlendToAnimation();  // ignored: the blend still ends 0.5 s after it began
  Seconds(0.25f);
  EXPECT_FALSE(blender.IsBlending());
}

class DropdownTest : public ComponentTest {
 protected:
  ChildDropdownController& Controller() {
    engine::SceneObject& boards = Make("Boards");
    // Order matters: option i of the dropdown stands for child i, and the tests index this list
    // the same way.
    for (const char* name : {"Board Red", "Board Blue", "Board Gold"}) children.push_back(&Make(name, &boards));
    dropdown = &Add<engine::Dropdown>("Dropdown");
    auto& c = AddConfigured<ChildDropdownController>("Board Picker", [&](ChildDropdownController& p) {
      p.parentObject = &boards.transform();
      p.dropdown = dropdown;
    });
    // The first frame fills the options and applies the first selection.
    Frame();
    return c;
  }
  std::vector<engine::SceneObject*> ActiveChildren() const {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* c : children)
      if (c->activeSelf()) out.push_back(c);
    return out;
  }
  std::vector<engine::SceneObject*> children;
  engine::Dropdown* dropdown = nullptr;
};

// Index 0 is shown from the start, and setValue reaches the controller through the dropdown's
// change event. Indices outside the list, such as 5 of 3 or -1, hide all the children instead of
// keeping the last one shown.
TEST_F(DropdownTest, ListsTheChildrenAndShowsTheSelectedOneOnly) {
  ChildDropdownController& c = Controller();
  ASSERT_EQ(dropdown->options().size(), 3u);
  EXPECT_EQ(dropdown->options()[1].text, "Board Blue");
  EXPECT_EQ(ActiveChildren(), (std::vector<engine::SceneObject*>{children[0]}));
  dropdown->setValue(2);
  EXPECT_EQ(ActiveChildren(), (std::vector<engine::SceneObject*>{children[2]}));
  c.OnDropdownValueChanged(5);
  EXPECT_TRUE(ActiveChildren().empty());
  c.OnDropdownValueChanged(-1);
  EXPECT_TRUE(ActiveChildren().empty());
}

// Neither reference is set, so the controller must report it in its first frame and carry on
// without touching them.
TEST_F(ComponentTest, ADropdownControllerWithoutItsPiecesReportsAnError) {
  Add<ChildDropdownController>("Board Picker");
  Frame();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ParentObject hoặc Dropdown chưa được gán!"));
}

}  // namespace
}  // namespace skate::testing
