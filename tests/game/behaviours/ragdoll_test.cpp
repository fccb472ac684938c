// Ragdoll blending: the switch between animation and ragdoll and its timing, the pending switches a
// return cancels, the blend weight and the blend back to animation, which leaves the ragdoll once the
// weight is below 0.1 whatever the blend's duration.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/behaviours/zivo_ragdoll_blender.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

namespace math = engine::math;
using engine::Rigidbody;

// Builds a three-level skeleton whose starting values differ from what the blender is expected to
// set, so that each check proves a change and not a default.
class RagdollTest : public KitTest {
 protected:
  // A rider (animator, blender, its own body and collider) with hips and a head below.
  ZIVORagdollBlender& Rider(bool debug = false, bool startAsRagdoll = false) {
    return AddConfigured<ZIVORagdollBlender>("Rider", Vec3(0, 1, 0), [&](ZIVORagdollBlender& r) {
      r.showDebugInfo = debug;
      r.startAsRagdoll = startAsRagdoll;
      engine::SceneObject& root = r.sceneObject();
      // Starts from the opposite of the AlwaysAnimate that the first test expects, so a pass shows
      // that the blender changed it.
      root.AddComponent<engine::Animator>()->cullingMode = engine::AnimatorCullingMode::CullCompletely;
      own = root.AddComponent<Rigidbody>();
      // Kinematic on purpose: the blender has to make its own object's body dynamic, while the
      // bones' bodies become kinematic.
      own->setIsKinematic(true);
      root.AddComponent<engine::BoxCollider>();
      engine::SceneObject& hips = Make("Hips", &root);
      hips.transform().setLocalPosition(Vec3(0, 0.5f, 0));
      hips.AddComponent<engine::SphereCollider>()->setRadius(0.2f);
      light = hips.AddComponent<Rigidbody>();
      // The two masses lie on either side of the blender's lower limit: 0.05 is raised to 1, while
      // the head's 0.1 stays.
      light->setMass(0.05f);
      // Differs from the 0.5 used in ragdoll mode, so a restored drag can be told from one that
      // was left over.
      light->setDrag(0.3f);
      engine::SceneObject& head = Make("Head", &hips);
      head.transform().setLocalPosition(Vec3(0, 0.6f, 0));
      head.AddComponent<engine::SphereCollider>()->setRadius(0.1f);
      tenth = head.AddComponent<Rigidbody>();
      tenth->setMass(0.1f);
    });
  }
  engine::Animator& AnimatorOf(ZIVORagdollBlender& r) { return *r.GetComponent<engine::Animator>(); }
  // Checks only the bones and the mode flag. The animator is left to each test, since it stays off
  // for a few frames after a return to animation.
  void ExpectAnimationMode(ZIVORagdollBlender& r) {
    for (const auto& b : r.bodies()) EXPECT_TRUE(b->isKinematic()) << b->name();
    for (const auto& c : r.colliders()) EXPECT_FALSE(c->enabled()) << c->name();
    EXPECT_FALSE(r.IsRagdollEnabled());
  }
  // Filled by Rider and null until it is called; a second Rider in the same test would overwrite
  // them. The scene objects hold the components.
  Rigidbody* own = nullptr;
  Rigidbody* light = nullptr;
  Rigidbody* tenth = nullptr;
};

TEST_F(RagdollTest, StartsInAnimationWithItsOwnBodyLeftDynamic) {
  ZIVORagdollBlender& r = Rider();
  ASSERT_EQ(r.bodies().size(), 2u);     // its own object's body is not a bone
  ASSERT_EQ(r.colliders().size(), 2u);  // nor its collider
  ExpectAnimationMode(r);
  EXPECT_FALSE(own->isKinematic());
  EXPECT_TRUE(AnimatorOf(r).enabled());
  EXPECT_EQ(AnimatorOf(r).cullingMode, engine::AnimatorCullingMode::AlwaysAnimate);
}

// Enabling has two stages: the mode flag and the animator change within the call, while the bodies
// wait for a fixed step. A request made before initialisation is dropped, not queued, so it has to
// be repeated.
TEST_F(RagdollTest, EnableWorksFromTheThirdFrameAndTurnsBonesPhysicalAtTheNextFixedStep) {
  ZIVORagdollBlender& r = Rider();
  Steps(1);
  r.EnableRagdoll();  // not initialised before the end of the second frame
  EXPECT_FALSE(r.IsRagdollEnabled());
  Steps(1);
  ASSERT_TRUE(r.IsInitialized());

  r.EnableRagdoll();
  EXPECT_TRUE(r.IsRagdollEnabled());
  EXPECT_FALSE(AnimatorOf(r).enabled());   // at once
  EXPECT_TRUE(light->isKinematic());       // not yet
  Steps(1);
  for (const auto& b : r.bodies()) {
    EXPECT_FALSE(b->isKinematic());
    EXPECT_EQ(b->drag(), 0.5f);
    EXPECT_EQ(b->angularDrag(), 5.0f);
  }
  for (const auto& c : r.colliders()) EXPECT_TRUE(c->enabled());
  EXPECT_EQ(light->mass(), 1.0f);   // 0.05 is raised
  EXPECT_EQ(tenth->mass(), 0.1f);   // 0.1 is kept
}

// The return is staged the other way round: bodies, colliders and drags switch within the call,
// the pose is back one frame later, and the animator is on again by the third frame.
TEST_F(RagdollTest, DisableReturnsToAnimationAtOnceAndRestoresThePoseOverThreeFrames) {
  ZIVORagdollBlender& r = Rider();
  Steps(2);
  engine::Transform& hips = light->transform();
  r.EnableRagdoll();
  Steps(20);  // the bones go their own way
  // Without a real displacement first, finding the hips at their old position later would prove
  // nothing.
  ASSERT_GT(engine::math::Distance(hips.localPosition(), Vec3(0, 0.5f, 0)), 0.05f);

  r.DisableRagdoll();
  ExpectAnimationMode(r);
  EXPECT_EQ(light->drag(), 0.3f);  // drags as they were
  // Rider sets no angular drag, so this is the value the body came with, restored from the
  // ragdoll's 5.
  EXPECT_EQ(tenth->angularDrag(), 0.05f);
  EXPECT_FALSE(AnimatorOf(r).enabled());
  Steps(1);
  ExpectVec(hips.localPosition(), Vec3(0, 0.5f, 0), 1e-5f);  // the cached pose is back
  EXPECT_FALSE(AnimatorOf(r).enabled());
  Steps(2);
  EXPECT_TRUE(AnimatorOf(r).enabled());
}

TEST_F(RagdollTest, ReturnBeforeThePendingPhysicsSwitchCancelsIt) {
  ZIVORagdollBlender& r = Rider();
  Steps(2);
  r.EnableRagdoll();
  r.DisableRagdoll();
  // Long enough for both the pending physics switch and the three-frame restoration. A switch that
  // survived the return would leave the bones dynamic here.
  Steps(5);
  ExpectAnimationMode(r);
  EXPECT_TRUE(AnimatorOf(r).enabled());
}

// The second enable comes one frame into the restoration. Five more frames go past the point where
// that restoration would have turned the animator on, so a leftover step of it would show.
TEST_F(RagdollTest, EnableDuringAPoseRestorationKeepsTheAnimatorOff) {
  ZIVORagdollBlender& r = Rider();
  Steps(2);
  r.EnableRagdoll();
  Steps(2);
  r.DisableRagdoll();
  Steps(1);
  r.EnableRagdoll();
  Steps(5);
  EXPECT_TRUE(r.IsRagdollEnabled());
  EXPECT_FALSE(AnimatorOf(r).enabled());
  EXPECT_FALSE(light->isKinematic());
}

// No frame runs in this test, so the current weight stays exactly as written and only the calls
// themselves can change it.
TEST_F(RagdollTest, BlendWeightTargetsAreClampedAndSwitchedOffBlendingZeroesThem) {
  ZIVORagdollBlender& r = Rider();
  r.SetBlendWeight(1.7f);
  EXPECT_EQ(r.TargetBlendWeight(), 1.0f);
  r.SetBlendWeight(-2);
  EXPECT_EQ(r.TargetBlendWeight(), 0.0f);
  r.SetBlendWeight(1);
  r.blendWeight = 0.4f;
  r.ToggleBlending();  // on: weights kept
  EXPECT_TRUE(r.IsBlendingEnabled());
  EXPECT_EQ(r.CurrentBlendWeight(), 0.4f);
  r.ToggleBlending();  // off: both zeroed
  EXPECT_EQ(r.CurrentBlendWeight() + r.TargetBlendWeight(), 0.0f);
}

// The two frame counts bracket the moment of leaving, so the test does not depend on the exact
// frame at which the weight crosses 0.1.
struct BlendOutCase {
  float duration;
  int stillOnAtFrame;  // the ragdoll is still on after this many 60 fps frames ...
  int offByFrame;      // ... and off after this many
};

class RagdollBlendOut : public RagdollTest, public ::testing::WithParamInterface<BlendOutCase> {};

TEST_P(RagdollBlendOut, LeavesTheRagdollOnceTheWeightIsBelowTheThreshold) {
  const BlendOutCase& c = GetParam();
  constexpr float kFrame = 1.0f / 60;
  ZIVORagdollBlender& r = Rider();
  Frames(2, kFrame);
  r.EnableRagdoll();
  r.EnableBlending();
  // Starting from exactly 1 makes the expected weight after n frames simply perFrame to the power
  // n.
  r.blendWeight = 1;
  r.BlendToAnimation(c.duration);
  // Each frame closes the fraction kFrame / duration of the remaining gap to 0. For 0.2 s that is
  // 1/12, so the weight keeps 0.9167 per frame and is about 0.21 after 18 frames. The duration is
  // thus a time constant, not the time at which the blend ends.
  const float perFrame = 1 - kFrame / c.duration;  // the weight's exponential approach

  Frames(c.stillOnAtFrame, kFrame);
  EXPECT_NEAR(r.CurrentBlendWeight(), std::pow(perFrame, static_cast<float>(c.stillOnAtFrame)), 2e-3f);
  EXPECT_TRUE(r.IsRagdollEnabled());
  EXPECT_TRUE(r.IsBlendingEnabled());

  Frames(c.offByFrame - c.stillOnAtFrame, kFrame);
  EXPECT_FALSE(r.IsRagdollEnabled());
  EXPECT_FALSE(r.IsBlendingEnabled());
  ExpectAnimationMode(r);
}

// In the last case a frame keeps 2/3 of the weight: 0.296 after 3 frames, and 0.088 after 6, the
// first value below 0.1. Nine frames leave some slack.
INSTANTIATE_TEST_SUITE_P(Durations, RagdollBlendOut,
                         ::testing::Values(BlendOutCase{1, 66, 140},   // 0.33 at 1.1 s; below 0.1 at frame 138
                                           BlendOutCase{0.2f, 18, 30},  // 0.21 at 0.3 s; below 0.1 at frame 27
                                           BlendOutCase{0.05f, 3, 9}));

// Leaving depends on the blend still heading for animation. The new target arrives while the
// ragdoll is still on, and the 100 frames after it would be ample for the 0.2 s blend to have
// ended it.
TEST_F(RagdollTest, RetargetedBlendDoesNotLeaveTheRagdoll) {
  ZIVORagdollBlender& r = Rider();
  Steps(2);
  r.EnableRagdoll();
  r.blendWeight = 1;
  r.BlendToAnimation(0.2f);
  Steps(10);
  r.SetBlendWeight(1);  // sent back toward the ragdoll pose
  Steps(100);
  EXPECT_TRUE(r.IsRagdollEnabled());
  EXPECT_TRUE(r.IsBlendingEnabled());
}

TEST_F(RagdollTest, BlendingTurnsTheBonesTowardTheCapturedPose) {
  // With gravity off, the bones are not pulled around, so a turn of the head can be put down to
  // the blend.
  engine::Physics::setGravity(Vec3(0));
  ZIVORagdollBlender& r = Rider();
  Steps(2);
  r.EnableRagdoll();
  Steps(4);  // physical, pose captured
  engine::Transform& head = tenth->transform();
  const Quat captured = head.localRotation();
  // The head is turned only for the capture and then put back, which leaves an 80 degree gap
  // between the bone and the pose it should blend toward.
  head.setLocalRotation(math::Euler(0, 0, 80));
  r.blendWeight = 0.5f;
  r.BlendToRagdoll(1);  // in ragdoll: captures now, with the head turned
  head.setLocalRotation(captured);
  Steps(1);
  // The two checks belong together: the head must have left its starting rotation by more than a
  // degree, and must have come more than a degree closer to the captured one.
  EXPECT_LT(math::Angle(head.localRotation(), math::Euler(0, 0, 80)), 80.0f - 1);
  EXPECT_GT(math::Angle(head.localRotation(), captured), 1.0f);
}

TEST_F(RagdollTest, StartsAsRagdollByItselfAndSaysSoInDebug) {
  ZIVORagdollBlender& r = Rider(true, true);
  Steps(2);
  // The count covers the root, hips and head, one more than bodies() holds, since the root's own
  // body is left out there.
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Animation pose cached (3 bones)"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Waiting 0.1s before enabling ragdoll..."));
  // After two frames the wait has been announced but has not run out; the ten frames that follow
  // cover it.
  EXPECT_FALSE(r.IsRagdollEnabled());
  Steps(10);
  EXPECT_TRUE(r.IsRagdollEnabled());
  EXPECT_FALSE(light->isKinematic());
  for (const char* line : {"Animator disabled before ragdoll", "Animator disabled in EnableRagdoll", "Ragdoll physics enabled",
                           "Ragdoll pose captured (3 bones)"})
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, line)) << line;
  r.DisableRagdoll();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "FORCED Animation Mode with pose restoration"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Ragdoll Disabled"));
}

// Runs through enabling, blending and the full restoration, so a message from any of these stages
// that ignores the debug flag would appear in the log.
TEST_F(RagdollTest, QuietWithoutDebug) {
  ZIVORagdollBlender& r = Rider();
  Steps(2);
  r.EnableRagdoll();
  r.SetBlendWeight(1);
  Steps(5);
  r.DisableRagdoll();
  Steps(4);
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace kit_test
