// The racer templates in the demo race: the binder in each joins the mover, the track follower and,
// on a computer racer, the lane avoidance by name, and the follower's answers reach the mover
// inside the mover's own requests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/foundation/binder/object_binder.h"
#include "tests/game/race/demo_race_fixture.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::Value;
using engine::Vec2;
using engine::Vec3;

template <class T>
T Private(const engine::Object& o, const char* field) {
  return engine::Unbox<T>(o.type()->FindField(field)->get(&o));
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

TEST_F(DemoRaceTest, EachTemplatesBinderSubscribesAllItsPairs) {
  Steps(1);  // the binders subscribe at the end of their first frame
  struct Case {
    const char* racer;
    size_t pairs;
  };
  for (const Case c : {Case{"Player", 12}, Case{"AI 1", 14}}) {
    SCOPED_TRACE(c.racer);
    auto* binder = RacerObject(c.racer).GetComponent<ObjectBinder>();
    ASSERT_NE(binder, nullptr);
    ASSERT_EQ(binder->bindings.size(), c.pairs);
    for (const BindingData& b : binder->bindings) EXPECT_TRUE(b.isEventSubscribed()) << binder->Describe(b);
  }
  EXPECT_TRUE(log.Has("[ObjectBinder] Subscribed to Plenix event OnJoystickGenerated -> method Move(Vector2)"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

// Listeners are called in subscription order: a probe added after the binder sees the mover's
// state right after the follower answered, still inside the mover's raise.
TEST_F(DemoRaceTest, TheFollowersAnswersReplaceTheMoversValuesInsideItsRequests) {
  Steps(1);
  engine::SceneObject& player = RacerObject("Player");
  auto* mover = player.GetComponent<ZIVOMoveWithAccelerationRB>();
  auto* follower = player.GetComponent<SplineTripProcessor>();

  Vec3 velocityAnswer(0.0f), directionAnswer(0.0f);
  follower->OnProcessedVelocity += [&](Vec3 v) { velocityAnswer = v; };
  follower->OnProcessedDirection += [&](Vec3 d) { directionAnswer = d; };
  int velocityRequests = 0, slopeScaled = 0, directionRequests = 0;
  mover->onPreprocessingWithVelocity += [&](Vec3 asked) {
    ++velocityRequests;
    EXPECT_EQ(mover->CurrentVelocity(), velocityAnswer);
    // Downhill the follower hands back a faster velocity than the one asked about.
    if (glm::length(velocityAnswer) > glm::length(asked) * 1.01f) ++slopeScaled;
  };
  mover->onPreprocessingDirection += [&](Vec3) {
    ++directionRequests;
    EXPECT_LT(Distance(mover->TargetDirection(), directionAnswer), 1e-6f);  // unit(answer)
    // A world direction along the track, no longer the track-frame one the mover asked about.
    EXPECT_GT(glm::dot(mover->TargetDirection(), follower->GetCachedTangentW()), 0.95f);
  };
  while (follower->GetCachedNearestT() < 0.12f && mover->sceneObject().transform().position().z < 400) Steps(1);
  EXPECT_GT(velocityRequests, 200);
  EXPECT_GT(directionRequests, 200);
  EXPECT_GT(slopeScaled, 20);
}

// The follower's step comes first in every fixed step, so the mover and the lane avoidance steer by
// the track frame of the same step; on the banked loop the up vector is the track's, not the world's.
TEST_F(DemoRaceTest, TheTrackFrameReachesTheMoverAndTheLaneAvoidanceEveryStep) {
  Steps(1);  // the binder has subscribed: the probe below runs after the mover's Move
  engine::SceneObject& ai = RacerObject("AI 1");
  auto* mover = ai.GetComponent<ZIVOMoveWithAccelerationRB>();
  auto* follower = ai.GetComponent<SplineTripProcessor>();
  auto* avoid = ai.GetComponent<SimpleAIAvoid>();
  std::vector<Vec2> sticks;
  int converted = 0;
  avoid->OnJoystickGenerated += [&](Vec2 s) {
    sticks.push_back(s);
    // Inside the raise the mover has taken the stick as a lane target (its two-component Move):
    // unit(gain x -s.x - (side distance - lane origin), 15) with the racer's handling.
    const float gain = (mover->handle - 5) * 0.25f + 6;
    const float lateral = gain * -s.x - (Private<float>(*mover, "splineSideDist") -
                                          Private<float>(*mover, "startSPlineSideDist"));
    const Vec2 expected = engine::math::Normalized(Vec2(lateral, mover->d));
    converted += glm::length(Private<Vec2>(*mover, "mInputDirection") - expected) < 1e-5f;
  };
  while (follower->GetCachedNearestT() < 0.3f && sticks.size() < 5000) Steps(1);
  ASSERT_TRUE(race->started());
  EXPECT_EQ(Private<float>(*mover, "splineSideDist"), follower->GetCachedSideDist());
  const Vec3 up = Private<Vec3>(*mover, "splineUp");
  EXPECT_LT(Distance(up, engine::math::Normalized(follower->GetCachedUpW())), 1e-5f);
  EXPECT_GT(Distance(up, Vec3(0, 1, 0)), 0.01f);  // banked
  EXPECT_EQ(Private<float>(*avoid, "spline_radius"), follower->GetCachedRadius());
  EXPECT_EQ(Private<float>(*avoid, "spline_side_dist"), follower->GetCachedSideDist());
  EXPECT_LT(Distance(Private<Vec3>(*avoid, "castDirection"), follower->GetCachedTangentW()), 1e-5f);
  // Its stick drove the mover's two-component Move: a target speed, and the stick's lane.
  EXPECT_EQ(mover->TargetSpeed(), mover->baseSpeed);
  ASSERT_FALSE(sticks.empty());
  EXPECT_EQ(converted, static_cast<int>(sticks.size()));
  EXPECT_EQ(sticks.back(), Vec2(-avoid->TargetJoystickX(), 1));
}

}  // namespace
}  // namespace skate::testing
