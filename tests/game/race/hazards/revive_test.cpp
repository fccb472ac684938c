// The revive: where a knocked-off racer comes back on the demo track, by its follower's nearest
// point or its last checkpoint, and the checkpoint spacing the revive sets up.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"
#include "game/track/spline_trip_merger.h"
#include "tests/game/race/hazards/knockoff_fixture.h"
#include "tests/support/expect_math.h"

namespace skate::testing {
namespace {

using engine::Vec3;
namespace math = engine::math;

class ReviveTest : public KnockOffTest {
 protected:
  void SetUp() override {
    KnockOffTest::SetUp();
    engine::SceneObject& level = world().Instantiate(*world().assets().Load<engine::Template>("levels/TrackTestLevel.json"));
    track = level.Find("TrackMerger")->GetComponent<SplineTripMerger>();
    racer = MakeRacer("AI 1", {{0, 0.1f, 12}});
    racer.follower->data = track;
    racer.mover->isPause = true;  // stands still where it is put
    while (!racer.follower->IsDataValid()) Frame();
  }
  template <class T>
  void Set(const char* field, const T& value) {
    racer.follower->type()->FindField(field)->set(racer.follower, engine::Box(value));
  }
  // The track's centre and tangent at t, as the follower gives them.
  std::pair<Vec3, Vec3> TrackAt(float t) {
    std::pair<Vec3, Vec3> at;
    racer.follower->OnPositionByT += [&at](Vec3 p) { at.first = p; };
    racer.follower->OnDirectionByT += [&at](Vec3 d) { at.second = d; };
    racer.follower->Evaluate(t);
    racer.follower->OnPositionByT.Clear();
    racer.follower->OnDirectionByT.Clear();
    return at;
  }

  SplineTripMerger* track = nullptr;
  KnockableRig racer;
};

TEST_F(ReviveTest, ComesBackBehindWhereItFellAtRestAboveTheTrack) {
  struct Case {
    float nearestT, checkpointT;
    float reviveT;
  };
  const Case cases[] = {
      {0.5f, 0.9f, 0.3f},    // the nearest point decides while the follower knows it
      {0.1f, 0.9f, 0.02f},   // never before the start
      {-1.0f, 0.6f, 0.4f},   // otherwise the last checkpoint
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nearestT);
    Set("cachedNearestT", c.nearestT);
    Set("checkpoint_t", c.checkpointT);
    racer.body->setIsKinematic(false);  // as a knock-off leaves it
    racer.body->setVelocity({3, 4, 5});
    racer.body->setAngularVelocity({10, 0, 0});
    ASSERT_GT(math::SqrMagnitude(racer.body->velocity()), 1);
    log.Clear();
    racer.death->revive();

    const auto [centre, tangent] = TrackAt(c.reviveT);
    ExpectVec(racer.body->position(), centre + Vec3(0, 15, 0), 1e-3f);
    ExpectRotation(racer.body->rotation(), math::LookRotation(tangent, math::kUp));
    ExpectVec(racer.body->velocity(), Vec3(0.0f));
    ExpectVec(racer.body->angularVelocity(), Vec3(0.0f));
    EXPECT_EQ(racer.follower->GetCachedNearestT(), -1);  // searches afresh
    const float t = c.nearestT >= 0 ? c.nearestT : c.checkpointT;
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{fmt::format(
                               "Revived: Death t={:.3f} → Revive t={:.3f} (backward 0.20 = 20% of full spline)", t,
                               c.reviveT)}));
  }
}

TEST_F(ReviveTest, FallsBackToTheCheckpointWhenTheTrackGivesNoPlace) {
  // The follower's data is not valid: Evaluate answers nothing.
  Set("isDataValid", false);
  Set("cachedNearestT", 0.5f);
  Set("checkpoint_position", Vec3(4, 5, 6));
  Set("checkpoint_dir", Vec3(1, 0, 0));
  racer.death->revive();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Cannot get position at t=0.3, using checkpoint fallback"));
  ExpectVec(racer.body->position(), {4, 20, 6}, 1e-4f);
  ExpectRotation(racer.body->rotation(), math::LookRotation({1, 0, 0}, math::kUp));

  // No place at all: nothing moves.
  Set("isDataValid", true);
  Set("cachedNearestT", -1.0f);
  Set("checkpoint_t", -1.0f);
  racer.body->setPosition({7, 7, 7});
  racer.death->revive();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Cannot revive: No valid t position found!"));
  ExpectVec(racer.body->position(), {7, 7, 7});
}

TEST_F(ReviveTest, CheckpointSpacingAndMissingReferences) {
  EXPECT_EQ(racer.follower->checkpointDistance, Death::kOtherCheckpointDistance);
  KnockableRig player = MakeRacer("Player", {{0, 0.1f, 12}, 0, false});
  Frame();
  EXPECT_EQ(player.follower->checkpointDistance, Death::kMainCheckpointDistance);

  // Without the racer's body, follower or root nothing happens, warned once each; without the
  // track, quietly.
  player.follower->data = nullptr;
  player.death->revive();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  world().DestroyImmediate(player.body);
  player.follower->data = track;
  player.death->revive();
  player.death->revive();
  player.death->splineTripProcessor = nullptr;
  player.death->revive();
  player.death->player = nullptr;
  player.death->revive();
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            (std::vector<std::string>{
                "[Death] Hazards: no player Rigidbody set; the racer is not put back on the track",
                "[Death] Hazards: no splineTripProcessor set; the racer is not put back on the track",
                "[Death] Hazards: no player set; the racer is not put back on the track",
            }));
}

}  // namespace
}  // namespace skate::testing
