// The pooled rope bridge: set up from its own rope data or from data handed over at spawn time, a cut
// that packs the tail into run-time rope data and asks the pool for the rope that continues it, the
// pool cycle's emptying, and the eased turning of free end points.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/reflect/data_files.h"
#include "engine/render/line_renderer.h"
#include "game/behaviours/rope_data_so.h"
#include "game/behaviours/zivo_rope_bridge_poolable.h"
#include "game/foundation/pool/pool_manager.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

namespace math = engine::math;

class RopePoolTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MainCamera(Vec3(0, 0, -1));
    piece = &world().CreateTemplate("RopePiece");
    piece->root().AddComponent<engine::LineRenderer>();
    piece->root().AddComponent<ZIVORopeBridgePoolable>()->layer = DisplayLayer::MainObject;
    engine::SceneObject& o = Make("Pools");
    o.SetActive(false);
    pool = o.AddComponent<PoolManager>();
    PoolManager::Pool p;
    p.prefab = piece;
    p.size = 2;
    pool->pools = {p};
    o.SetActive(true);
    level = &Make("Level");
    start = &Point("Start", Vec3(-2, 0, 0));
    end = &Point("End", Vec3(2, 0, 0));
  }
  // Authored rope data: 9 points 0.5 m apart between the two pinned ends.
  RopeDataSO& Authored() {
    auto data = std::make_unique<RopeDataSO>();
    data->ropeSegLen = 0.5f;
    data->lineWidth = 0.2f;
    data->segmentLength = 9;
    return *static_cast<RopeDataSO*>(world().assets().Add("ropes/Bridge.json", std::move(data)));
  }
  // A rope placed in the level that builds itself from its settings and the authored data.
  ZIVORopeBridgePoolable& Placed() {
    RopeDataSO& data = Authored();
    engine::SceneObject& o = Make("Bridge", level);
    o.SetActive(false);
    o.AddComponent<engine::LineRenderer>();
    auto* r = o.AddComponent<ZIVORopeBridgePoolable>();
    r->layer = DisplayLayer::MainObject;
    r->ropeData = &data;
    r->StartPoint = start;
    r->EndPoint = end;
    o.SetActive(true);
    return *r;
  }
  // The scene's wiring: a cut's request goes to the pool.
  void WireToPool(ZIVORopeBridgePoolable& r) {
    r.OnRequestNewRope += [this](engine::SceneObject* parent, Vec3 position, Quat rotation, Vec3 scale,
                                 engine::ValueArray args) {
      if (!args->empty()) requested = dynamic_cast<RopeDataSO*>(args->front().asObject());
      requestedFromCut = requested && requested->isFromCut && requested->segmentLength == 5;
      spawned = pool->Spawn_Hit(parent, position, rotation, scale, args);
    };
  }
  std::pair<Vec2, Vec2> StrokeAt(const ZIVORopeBridgePoolable& r, int k) {
    const Vec3 s = engine::Camera::main()->WorldToScreenPoint(r.points()[static_cast<size_t>(k)].posNow);
    return {Vec2(s.x + 3, s.y + 40), Vec2(s.x + 3, s.y - 40)};
  }
  ZIVORopeBridgePoolable& RopeOn(engine::SceneObject* o) { return *o->GetComponent<ZIVORopeBridgePoolable>(); }

  engine::Template* piece = nullptr;
  PoolManager* pool = nullptr;
  engine::SceneObject* level = nullptr;
  engine::Transform* start = nullptr;
  engine::Transform* end = nullptr;
  engine::SceneObject* spawned = nullptr;
  engine::Ref<RopeDataSO> requested;
  bool requestedFromCut = false;  // the request carried the tail's data
};

TEST_F(RopePoolTest, PlacedRopeBuildsFromItsRopeDataAtItsFirstEnable) {
  ZIVORopeBridgePoolable& r = Placed();
  ASSERT_EQ(r.points().size(), 9u);
  EXPECT_TRUE(r.initialized());
  EXPECT_EQ(r.ropeSegLen, 0.5f);
  ExpectVec(r.points().front().posNow, Vec3(-2, 0, 0));
  ExpectVec(r.points()[4].posNow, Vec3(0, 0, 0));
  auto* line = r.GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->positionCount(), 9);
  EXPECT_EQ(line->startWidth, 0.2f);
}

TEST_F(RopePoolTest, CutHandsItsTailToThePool) {
  ZIVORopeBridgePoolable& r = Placed();
  WireToPool(r);
  const rope::Chain before = r.points();
  const auto [a, z] = StrokeAt(r, 4);
  r.CutRope(a, z);

  ASSERT_EQ(r.points().size(), 4u);
  EXPECT_EQ(r.segmentLength, 4);
  EXPECT_EQ(r.EndPoint, nullptr);
  EXPECT_FALSE(r.EndStatic);
  EXPECT_FALSE(r.EndFixRotation);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->parent(), level);  // the pool parents a world rope under the requested parent
  ZIVORopeBridgePoolable& tail = RopeOn(spawned);
  ASSERT_EQ(tail.points().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(tail.points()[i].posNow, before[4 + i].posNow) << i;  // continues exactly at the cut
    EXPECT_EQ(tail.points()[i].posOld, before[4 + i].posOld) << i;
  }
  EXPECT_TRUE(tail.createdFromCut());
  EXPECT_EQ(tail.StartPoint, nullptr);
  EXPECT_FALSE(tail.StartStatic);
  EXPECT_EQ(tail.EndPoint, end);
  EXPECT_TRUE(tail.EndStatic);
  EXPECT_EQ(tail.ropeSegLen, 0.5f);
  EXPECT_EQ(tail.lineWidth, 0.2f);
  EXPECT_EQ(tail.GetComponent<engine::LineRenderer>()->positionCount(), 5);

  EXPECT_TRUE(requestedFromCut);
  EXPECT_EQ(requested, nullptr);  // the run-time data is released once a rope stands on it
  Steps(20);
  EXPECT_EQ(tail.points().back().posNow, end->position());  // the tail hangs from the old end
  EXPECT_LT(tail.points().front().posNow.y, -0.3f);
}

TEST_F(RopePoolTest, CutWithoutListenersOnlyShortensTheRope) {
  ZIVORopeBridgePoolable& r = Placed();
  const auto [a, z] = StrokeAt(r, 4);
  r.CutRope(a, z);
  EXPECT_EQ(r.points().size(), 4u);
  EXPECT_EQ(pool->IdleCount(*piece), 2);
}

TEST_F(RopePoolTest, CutNearAnEndCutsNothing) {
  ZIVORopeBridgePoolable& r = Placed();
  WireToPool(r);
  const auto [a, z] = StrokeAt(r, 8);
  r.CutRope(a, z);
  EXPECT_EQ(r.points().size(), 9u);
  EXPECT_EQ(spawned, nullptr);
}

TEST_F(RopePoolTest, ReturnedRopesEmptyThemselvesAndComeBackEmptyWithoutData) {
  ZIVORopeBridgePoolable& r = Placed();
  WireToPool(r);
  const auto [a, z] = StrokeAt(r, 4);
  r.CutRope(a, z);
  ASSERT_NE(spawned, nullptr);
  engine::SceneObject* copy = spawned;
  pool->Despawn(copy);
  ZIVORopeBridgePoolable& back = RopeOn(copy);
  EXPECT_TRUE(back.points().empty());
  EXPECT_EQ(back.EndPoint, nullptr);
  EXPECT_FALSE(back.createdFromCut());
  EXPECT_EQ(back.GetComponent<engine::LineRenderer>()->positionCount(), 0);

  // Spawned again with no data: it stays empty. The pool hands out its oldest idle copy first.
  engine::SceneObject* again = nullptr;
  for (int i = 0; i < 3 && again != copy; ++i) again = pool->Spawn_Hit(level, Vec3(0), math::kIdentity, Vec3(1), nullptr);
  ASSERT_EQ(again, copy);
  EXPECT_TRUE(RopeOn(again).points().empty());
}

TEST_F(RopePoolTest, InitOnAnActiveRopeAppliesAtOnceAndIgnoresOtherArguments) {
  ZIVORopeBridgePoolable& r = Placed();
  r.Init(nullptr);
  r.Init(engine::MakeArgs({engine::Value(3), engine::Value(&Authored())}));  // not first: ignored
  EXPECT_EQ(r.points().size(), 9u);

  RopeDataSO& data = RopeDataSO::MakeForCut(world());
  data.segments = {RopeSegment(Vec3(0, 1, 0)), RopeSegment(Vec3(0, 0.5f, 0)), RopeSegment(Vec3(0, 0, 0))};
  data.isFromCut = true;
  data.ropeSegLen = 0.5f;
  data.startPoint = start;
  data.startStatic = false;
  r.Init(engine::MakeArgs({engine::Value(&data)}));
  ASSERT_EQ(r.points().size(), 3u);  // at once
  EXPECT_TRUE(r.createdFromCut());
  EXPECT_EQ(r.StartPoint, start);
  EXPECT_EQ(start->position(), r.points().front().posNow);  // a carried start rides on the rope
  EXPECT_EQ(r.EndPoint, nullptr);
}

TEST_F(RopePoolTest, AuthoredRopeDataReadsFromItsDocument) {
  const engine::Json doc = engine::Json::parse(R"({
    "type": "RopeDataSO", "name": "Short",
    "fields": {"ropeSegLen": 0.4, "segmentLength": 3, "startStatic": false, "isFromCut": true,
               "segments": [{"posNow": [0, 1, 0], "posOld": [0, 1.5, 0]}, {"posNow": [0, 0.6, 0], "posOld": [0, 0.6, 0]}]}
  })");
  std::unique_ptr<engine::DataAsset> asset = engine::DataFiles::ReadDataAsset(world(), doc, "ropes/Short.json");
  auto* data = dynamic_cast<RopeDataSO*>(asset.get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ropeSegLen, 0.4f);
  EXPECT_FALSE(data->startStatic);
  EXPECT_EQ(data->lineWidth, 0.1f);  // not in the file: its default
  ASSERT_EQ(data->segments.size(), 2u);
  EXPECT_EQ(data->segments[0].posOld, Vec3(0, 1.5f, 0));
  data->Clear();
  EXPECT_TRUE(data->segments.empty());
  EXPECT_FALSE(data->isFromCut);
}

struct TurnCase {
  const char* what;
  float startYaw;  // the free end point's heading before the set-up
  float goalYaw;   // the rope direction within 90 degrees of it
};

class RopeEndTurn : public RopePoolTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RopeEndTurn, EasesATenthPerPassTowardTheNearerRopeDirection) {
  end->setRotation(math::Euler(0, GetParam().startYaw, 0));
  RopeDataSO& data = Authored();
  data.endPoint = end;
  data.endFixRotation = false;
  data.startPoint = start;
  engine::SceneObject& o = Make("Bridge", level);
  o.SetActive(false);
  o.AddComponent<engine::LineRenderer>();
  auto* r = o.AddComponent<ZIVORopeBridgePoolable>();
  r->Init(engine::MakeArgs({engine::Value(&data)}));  // kept for the first enable
  EXPECT_TRUE(r->points().empty());
  o.SetActive(true);
  ASSERT_EQ(r->points().size(), 9u);

  // What is left of the turn after n passes, in degrees of heading.
  const float startOff = math::DeltaAngle(GetParam().goalYaw, GetParam().startYaw);
  auto offNow = [&] { return math::DeltaAngle(GetParam().goalYaw, end->eulerAngles().y); };
  EXPECT_NEAR(offNow(), startOff * std::pow(0.9f, 50.0f), 0.01f);  // the 50 set-up passes
  r->ApplyConstraint();
  EXPECT_NEAR(offNow(), startOff * std::pow(0.9f, 51.0f), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Headings, RopeEndTurn,
                         ::testing::Values(TurnCase{"facing along z: back along the rope", 0, -90},
                                           TurnCase{"facing 30 degrees past +x: the other way", 120, 90}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace kit_test
