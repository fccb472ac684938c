// Board lean signals (the mapping table, the slow mean, the signals' easing) and the random sky
// (picks, warnings, the singleton).

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "game/presentation/skateboard/skateboard_physics_params.h"
#include "game/presentation/skybox/random_skybox.h"
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {
namespace {

using skate::RandomSkybox;
using skate::SkateboardPhysicsParams;

// A row feeds MapDeviation a deviation and a range, and expects the linear position within that
// range stretched over -2 to 2. For 0.05 in (-0.1, 0.1) the position is 0.15 / 0.2 = 0.75, and
// 0.75 * 4 - 2 gives 1.
struct MapCase {
  float deviation;
  Vec2 range;
  float target;
};

class LeanMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(LeanMapping, MapsTheRangeOntoMinusTwoToTwo) {
  EXPECT_NEAR(SkateboardPhysicsParams::MapDeviation(GetParam().deviation, GetParam().range), GetParam().target, 1e-5f);
}

// Positions are held to 0..1 before stretching, so values outside the range stop at -2 or 2. The
// reversed row works out to (-0.3 - 0.1) / (-0.1 - 0.1) = 2, which is cut to 1 and gives 2. Ends
// that meet leave nothing to divide by, and the expected answer is the low end.
INSTANTIATE_TEST_SUITE_P(Ranges, LeanMapping,
                         ::testing::Values(MapCase{0.05f, {-0.1f, 0.1f}, 1},      // lean target 1
                                           MapCase{0.05f, {-0.05f, 0.05f}, 2},    // drift target 2
                                           MapCase{0, {-0.1f, 0.1f}, 0},
                                           MapCase{-0.3f, {-0.1f, 0.1f}, -2},     // below the range
                                           MapCase{0.3f, {-0.1f, 0.1f}, 2},       // above it
                                           MapCase{0.3f, {0.2f, 0.2f}, -2},       // ends that meet
                                           MapCase{-0.3f, {0.1f, -0.1f}, 2}));    // a reversed range

class LeanTest : public PresentationTest {
 protected:
  // Gravity is off so that the velocity a test sets is the only motion. The body is created first
  // because the params' configuration reads it for both rb and board.
  SkateboardPhysicsParams& Board() {
    body = &AddConfigured<engine::Rigidbody>("Board", [](engine::Rigidbody& b) { b.setUseGravity(false); });
    return AddConfigured<SkateboardPhysicsParams>("Board Params", [&](SkateboardPhysicsParams& p) {
      p.rb = body;
      p.board = &body->transform();
    });
  }
  engine::Rigidbody* body = nullptr;
};

// In the first frame the mean is still near 0, so the deviation is nearly the full 0.05 and the
// targets are 1 and 2, as in the mapping rows. Each signal covers a tenth of its way per frame,
// hence 0.1 and 0.2.
TEST_F(LeanTest, SignalsFollowTheSidewaysDeviationWhichFadesAsTheMeanCatchesUp) {
  SkateboardPhysicsParams& p = Board();
  Recorder<float> lean(p.OnAngleDelta), drift(p.OnDriftX);
  body->setVelocity(Vec3(0.05f, 0, 10));
  Frame();
  ASSERT_EQ(lean.count(), 1u);
  EXPECT_NEAR(lean.last(), 0.1f * 1, 1e-4f);   // a tenth of the way to 1
  EXPECT_NEAR(drift.last(), 0.1f * 2, 1e-4f);  // and to 2
  Frames(100);
  EXPECT_GT(p.meanVelocityX(), 0.004f);  // the slow mean creeps toward the steady speed
  // Taken while the mean is still well short of 0.05, so the later value has something larger to
  // be compared with.
  const float early = lean.last();
  Frames(5000);
  EXPECT_LT(lean.last(), early);
  EXPECT_NEAR(lean.last(), 0, 0.05f);  // the deviation has faded: the middle of the mapping
}

TEST_F(LeanTest, WithoutTheBoardNoSignals) {
  SkateboardPhysicsParams& p = Board();
  // Only the board is removed and rb stays set, so the missing board alone must silence the
  // signal.
  p.board = nullptr;
  Recorder<float> lean(p.OnAngleDelta);
  Frames(3);
  EXPECT_EQ(lean.count(), 0u);
}

class SkyTest : public PresentationTest {
 protected:
  // Creates one material per name in argument order, so a name's position is its index in
  // skyboxes.
  template <class... Names>
  RandomSkybox& Sky(Names... names) {
    std::vector<engine::Ref<engine::Material>> list;
    (list.emplace_back(&engine::Material::Create(world(), names)), ...);
    return AddConfigured<RandomSkybox>("Sky", [&](RandomSkybox& s) { s.skyboxes = list; });
  }
};

TEST_F(SkyTest, ARandomPickFromOneMaterialIsAlwaysItAndRelightsTheScene) {
  RandomSkybox& s = Sky("Sky_Sunset");
  // With a single entry every random pick has the same outcome, which keeps the test independent
  // of the random sequence.
  for (int i = 0; i < 5; ++i) s.ChangeSkyboxRandom();
  ASSERT_NE(s.GetCurrentSkybox(), nullptr);
  EXPECT_EQ(s.GetCurrentSkybox()->name(), "Sky_Sunset");
  EXPECT_EQ(engine::RenderSettings::skybox(), s.GetCurrentSkybox());
  EXPECT_EQ(engine::RenderSettings::environmentSource(), s.GetCurrentSkybox());
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "🌌 Skybox đổi sang: Sky_Sunset"));
}

TEST_F(SkyTest, BadIndicesAndAnEmptyListOnlyWarn) {
  RandomSkybox& s = Sky("Sky_Day", "Sky_Night");
  // Selects a known sky first, so a bad index that changed anything would show as a name other
  // than Sky_Night.
  s.SetSkyboxByIndex(1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "🌇 Skybox đặt sang: Sky_Night"));
  // These are the nearest values outside the valid indices 0 and 1. Each must add exactly one
  // warning, which is why the count is taken before the list is emptied.
  for (int bad : {-1, 2}) {
    s.SetSkyboxByIndex(bad);
    EXPECT_EQ(s.GetCurrentSkybox()->name(), "Sky_Night") << bad;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "❌ Index skybox không hợp lệ!"));
  s.skyboxes.clear();
  s.ChangeSkyboxRandom();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "❌ Chưa có skybox nào trong danh sách!"));
}

TEST_F(SkyTest, ASecondSkyDestroysItsOwnObject) {
  RandomSkybox& first = Sky("Sky_Day");
  // The reference reads as null once its object is destroyed, so it can be checked after the frame
  // without touching a dead object.
  engine::Ref<engine::SceneObject> second = &Add<RandomSkybox>("Sky 2").sceneObject();
  Frame();
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(RandomSkybox::Instance(), &first);
}

}  // namespace
}  // namespace presentation_test
