// Spawn requests: offsets, spacing, random rotation, scale and parent, the cooldown, the auto-spawn
// loop (also across a deactivation), and requests carried to the pool by name, whose copies take
// the parent their display layer asks for.

#include "game/behaviours/zivo_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value_traits.h"
#include "engine/time/time.h"
#include "game/behaviours/pool_object.h"
#include "game/foundation/pool/pool_manager.h"
#include "tests/game/behaviours/zones_test_support.h"

namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

struct SpawnRequest {
  SceneObject* parent;
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  engine::ValueArray args;
  float time;
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectSameRotation(const Quat& a, const Quat& b) { EXPECT_LT(engine::math::Angle(a, b), 0.01f); }

class SpawnerTest : public zones_test::ZonesTest {
 protected:
  ZIVOSpawner& MakeSpawner(const Vec3& position = Vec3(10, 0, 0), const Quat& rotation = engine::math::Euler(0, 90, 0)) {
    SceneObject& o = Make("Spawner");
    o.transform().SetPositionAndRotation(position, rotation);
    auto* s = o.AddComponent<ZIVOSpawner>();
    s->OnSpawn.Subscribe([this](SceneObject* parent, Vec3 p, Quat r, Vec3 scale, engine::ValueArray args) {
      requests.push_back({parent, p, r, scale, std::move(args), engine::Time::time()});
    });
    return *s;
  }
  // Frames of 0.1 s until `seconds` of scaled time have passed.
  void RunFor(float seconds) { Frames(engine::math::RoundToInt(seconds * 10), 0.1f); }

  std::vector<SpawnRequest> requests;
};

TEST_F(SpawnerTest, PlainSpawnsAddTheOffsetAndTheGrowingSpacingOtherRequestsDoNot) {
  ZIVOSpawner& spawner = MakeSpawner();
  spawner.useSpawnCooldown = false;
  spawner.positionOffset = Vec3(0, 1, 0);
  spawner.useSpacing = true;
  SceneObject& folder = Make("Coins");
  spawner.parent = &folder;

  spawner.Spawn();
  spawner.SpawnImmediate();
  spawner.Spawn();
  spawner.SpawnAtPosition(Vec3(0, 0, 5));  // neither adds nor grows the spacing
  spawner.Spawn();
  ASSERT_EQ(requests.size(), 5u);
  const Vec3 expected[] = {Vec3(10, 1, 0), Vec3(12, 1, 0), Vec3(14, 1, 0), Vec3(0, 1, 5), Vec3(16, 1, 0)};
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(requests[i].position, expected[i]);
    EXPECT_EQ(requests[i].parent, &folder);
    ExpectSameRotation(requests[i].rotation, spawner.transform().rotation());
    EXPECT_EQ(requests[i].scale, Vec3(1));
    ASSERT_TRUE(requests[i].args);  // an empty list, not none
    EXPECT_TRUE(requests[i].args->empty());
  }
  ExpectNear(spawner.GetCurrentSpacingOffset(), Vec3(8, 0, 0));

  requests.clear();
  spawner.ResetSpacing();
  spawner.Spawn();
  spawner.SetSpacingOffset(Vec3(0, 0, 3));
  spawner.Spawn();
  spawner.accumulateSpacing = false;
  spawner.Spawn();
  spawner.Spawn();
  spawner.spacingDirection = Vec3(0);  // no direction: no growth
  spawner.accumulateSpacing = true;
  spawner.Spawn();
  ASSERT_EQ(requests.size(), 5u);
  ExpectNear(requests[0].position, Vec3(10, 1, 0));
  ExpectNear(requests[1].position, Vec3(10, 1, 3));
  ExpectNear(requests[2].position, Vec3(12, 1, 3));
  ExpectNear(requests[3].position, Vec3(12, 1, 3));
  ExpectNear(requests[4].position, Vec3(12, 1, 3));
  ExpectNear(spawner.GetCurrentSpacingOffset(), Vec3(2, 0, 3));

  // The custom request passes exactly what it is given.
  requests.clear();
  auto args = engine::MakeArgs({engine::Value(7)});
  spawner.Spawn(nullptr, Vec3(1, 2, 3), engine::math::Euler(0, 0, 45), Vec3(2), args);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].parent, nullptr);
  EXPECT_EQ(requests[0].position, Vec3(1, 2, 3));
  EXPECT_EQ(requests[0].scale, Vec3(2));
  EXPECT_EQ(requests[0].args, args);
}

TEST_F(SpawnerTest, RandomRotationDrawsEulerAnglesPerAxisInTheirRanges) {
  ZIVOSpawner& spawner = MakeSpawner();
  spawner.useSpawnCooldown = false;
  spawner.useRandomRotation = true;
  spawner.randomRotationMin = spawner.randomRotationMax = Vec3(10, 20, 30);
  spawner.Spawn();
  ExpectSameRotation(requests[0].rotation, engine::math::Euler(10, 20, 30));  // z, then x, then y

  // The defaults turn about the vertical only, by a different angle each time.
  spawner.randomRotationMin = Vec3(0);
  spawner.randomRotationMax = Vec3(0, 360, 0);
  requests.clear();
  for (int i = 0; i < 20; ++i) spawner.Spawn();
  float lowest = 360, highest = 0;
  for (const SpawnRequest& r : requests) {
    ExpectNear(engine::math::Rotate(r.rotation, Vec3(0, 1, 0)), Vec3(0, 1, 0));
    float yaw = engine::math::EulerAngles(r.rotation).y;
    lowest = std::min(lowest, yaw);
    highest = std::max(highest, yaw);
  }
  EXPECT_GT(highest - lowest, 180.0f);

  // SpawnAtCurrentTransform keeps the spawner's own rotation.
  requests.clear();
  spawner.SpawnAtCurrentTransform();
  ExpectSameRotation(requests[0].rotation, spawner.transform().rotation());
}

TEST_F(SpawnerTest, AZeroDefaultScaleMeansTheOwnScaleOnlyAtTheCurrentTransform) {
  ZIVOSpawner& spawner = MakeSpawner();
  spawner.useSpawnCooldown = false;
  spawner.defaultScale = Vec3(0);
  spawner.transform().setLocalScale(Vec3(2, 3, 4));
  spawner.positionOffset = Vec3(0, 0, 1);

  spawner.Spawn();
  spawner.SpawnAtPosition(Vec3(5));
  spawner.SpawnAtCurrentTransform();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].scale, Vec3(0));
  EXPECT_EQ(requests[1].scale, Vec3(0));
  EXPECT_EQ(requests[2].scale, Vec3(2, 3, 4));
  ExpectNear(requests[2].position, Vec3(10, 0, 1));
  // It takes its own object as the parent of that request, and keeps it for the others.
  EXPECT_EQ(requests[0].parent, nullptr);
  EXPECT_EQ(requests[2].parent, &spawner.sceneObject());
  EXPECT_EQ(spawner.parent.get(), &spawner.sceneObject());
}

TEST_F(SpawnerTest, TheCooldownHoldsBackCooledSpawnsAndImmediateSpawnsRestartIt) {
  ZIVOSpawner& spawner = MakeSpawner();
  EXPECT_TRUE(spawner.CanSpawn());
  spawner.Spawn();
  EXPECT_FLOAT_EQ(spawner.GetCooldownRemaining(), 0.5f);
  RunFor(0.2f);
  EXPECT_NEAR(spawner.GetCooldownRemaining(), 0.3f, 1e-4f);
  RunFor(0.1f);
  spawner.Spawn();           // 0.3 s after the first: held back
  spawner.SpawnAtPosition(Vec3(0));  // held back too
  spawner.SpawnImmediate();  // not held back; restarts the cooldown
  RunFor(0.4f);
  spawner.Spawn();           // 0.4 s after the immediate one: held back
  spawner.SpawnAtCurrentTransform();
  RunFor(0.1f);
  spawner.Spawn();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NEAR(requests[1].time, 0.3f, 1e-3f);
  EXPECT_NEAR(requests[2].time, 0.8f, 1e-3f);

  EXPECT_FALSE(spawner.CanSpawn());
  spawner.ResetCooldown();
  EXPECT_TRUE(spawner.CanSpawn());
  EXPECT_FLOAT_EQ(spawner.GetCooldownRemaining(), 0.0f);
  spawner.Spawn();
  spawner.useSpawnCooldown = false;
  EXPECT_FLOAT_EQ(spawner.GetCooldownRemaining(), 0.0f);
  spawner.Spawn();
  EXPECT_EQ(requests.size(), 5u);
}

TEST_F(SpawnerTest, ASpawnWithoutListenersStillRecordsItsTimeAndGrowsTheSpacing) {
  SceneObject& o = Make("Spawner");
  auto* spawner = o.AddComponent<ZIVOSpawner>();
  spawner->useSpacing = true;
  spawner->Spawn();
  EXPECT_FALSE(spawner->CanSpawn());
  ExpectNear(spawner->GetCurrentSpacingOffset(), Vec3(2, 0, 0));
}

TEST_F(SpawnerTest, AutoSpawnRequestsAtOnceThenEveryIntervalUntilStopped) {
  ZIVOSpawner& spawner = MakeSpawner();
  spawner.StartAutoSpawn();
  EXPECT_EQ(requests.size(), 1u);
  spawner.StartAutoSpawn();  // already running: nothing more
  EXPECT_EQ(requests.size(), 1u);
  spawner.Spawn();  // the loop records no spawn time, so the cooldown passes
  EXPECT_EQ(requests.size(), 2u);
  RunFor(2.5f);
  EXPECT_EQ(requests.size(), 4u);  // at 1 and 2 s
  spawner.StopAutoSpawn();
  RunFor(3);
  EXPECT_EQ(requests.size(), 4u);
  spawner.StartAutoSpawn();  // starts again once stopped
  EXPECT_EQ(requests.size(), 5u);
}

TEST_F(SpawnerTest, AutoSpawnGoesOnAfterTheObjectIsDeactivatedAndReactivated) {
  ZIVOSpawner& spawner = MakeSpawner();
  spawner.spawnInterval = 1;
  spawner.StartAutoSpawn();
  RunFor(1.5f);
  ASSERT_EQ(requests.size(), 2u);
  spawner.sceneObject().SetActive(false);
  RunFor(3);
  EXPECT_EQ(requests.size(), 2u);
  spawner.sceneObject().SetActive(true);  // resumes, one interval later
  EXPECT_EQ(requests.size(), 2u);
  RunFor(1.05f);
  EXPECT_EQ(requests.size(), 3u);
  spawner.StartAutoSpawn();  // still running: nothing more
  EXPECT_EQ(requests.size(), 3u);

  // Stopped before a deactivation, it stays stopped; started while it was away, it starts at once.
  spawner.StopAutoSpawn();
  spawner.sceneObject().SetActive(false);
  spawner.sceneObject().SetActive(true);
  RunFor(3);
  EXPECT_EQ(requests.size(), 3u);
  spawner.StartAutoSpawn();
  EXPECT_EQ(requests.size(), 4u);
  spawner.sceneObject().SetActive(false);
  spawner.sceneObject().SetActive(true);
  spawner.StartAutoSpawn();  // resumed by the reactivation: nothing more
  RunFor(1.05f);
  EXPECT_EQ(requests.size(), 5u);  // one loop, not two
}

// Requests carried to the pool by a binding made by name; each copy is parented as its layer asks.
struct LayerCase {
  const char* name;
  DisplayLayer layer;
  const char* expectedParent;
};

class SpawnerPoolTest : public SpawnerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(SpawnerPoolTest, PooledCopiesTakeTheParentTheirDisplayLayerAsks) {
  const LayerCase& c = GetParam();
  engine::Template& coin = world().CreateTemplate("Coin");
  auto* member = coin.root().AddComponent<PoolObject>();
  // The layer is authored data: set by name, as a scene file sets it.
  PoolObject::StaticType()->FindField("layer")->set(member, engine::Box(c.layer));
  EXPECT_EQ(member->Layer(), c.layer);

  SceneObject& back = Make("BackCanvas");
  SceneObject& front = Make("FrontCanvas");
  SceneObject& pools = Make("Pools");
  pools.SetActive(false);
  auto* manager = pools.AddComponent<PoolManager>();
  PoolManager::Pool pool;
  pool.prefab = &coin;
  pool.size = 2;
  manager->pools.push_back(pool);
  manager->backCanvas = &back.transform();
  manager->frontCanvas = &front.transform();
  pools.SetActive(true);

  ZIVOSpawner& spawner = MakeSpawner(Vec3(3, 0, 0), engine::math::kIdentity);
  SceneObject& track = Make("Track");
  spawner.parent = &track;
  spawner.useSpacing = true;
  spawner.useSpawnCooldown = false;
  spawner.defaultScale = Vec3(0.5f);
  BindEvent(spawner.sceneObject(), spawner.sceneObject(), "ZIVOSpawner", "OnSpawn", pools, "PoolManager",
            "Spawn_Hit");
  Frames(1);

  spawner.Spawn();
  spawner.Spawn();
  spawner.Spawn();  // one more than the pool made in advance
  std::vector<SceneObject*> copies;
  for (PoolObject* spawned : world().FindObjectsOfType<PoolObject>()) copies.push_back(&spawned->sceneObject());
  ASSERT_EQ(copies.size(), 3u);
  std::vector<float> xs;
  for (SceneObject* copy : copies) {
    EXPECT_EQ(copy->parent() ? copy->parent()->name() : "none", c.expectedParent);
    EXPECT_EQ(copy->transform().localScale(), Vec3(0.5f));
    xs.push_back(copy->transform().position().x);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{3, 5, 7}));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, ""));
}

INSTANTIATE_TEST_SUITE_P(
    DisplayLayers, SpawnerPoolTest,
    ::testing::Values(LayerCase{"Back", DisplayLayer::UI_Back, "BackCanvas"},
                      LayerCase{"Main", DisplayLayer::MainObject, "Track"},
                      LayerCase{"Front", DisplayLayer::UI_Front, "FrontCanvas"}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

}  // namespace
