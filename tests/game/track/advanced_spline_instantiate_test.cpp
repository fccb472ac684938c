// Prop placement along splines: the placement parameters of the three methods over a knot range, the
// weighted choice, the seeded poses (same seed, same layout), spawning at the first frame, the
// hand-edited layout and the authoring workflow of the preview.

#include "game/track/advanced_spline_instantiate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_traits.h"
#include "tests/game/track/spline_mesh_test_support.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using skate::AdvancedSplineInstantiate;
using skate::InstantiateMethod;
using skate::WeightedPrefab;
namespace math = engine::math;

// A straight road along +z with knots every 10 m (z = 0, 10, 20, 30); the placer on "Props".
class PlacerTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    road = &Make("Road");
    container = road->AddComponent<engine::SplineContainer>();
    skate::testing::AddPolyline(container->AddSpline(),
                                {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 20), Vec3(0, 0, 30)});
    cone = &world().CreateTemplate("Cone");
    barrel = &world().CreateTemplate("Barrel");
    props = &Make("Props");
    props->SetActive(false);  // configured before it runs, as a scene would be
    placer = props->AddComponent<AdvancedSplineInstantiate>();
    placer->splineContainer = container;
    placer->itemsToInstantiate = {Item(cone, 100)};
    placer->randomizationSeed = 7;
  }

  static WeightedPrefab Item(engine::Template* t, float weight) {
    WeightedPrefab w;
    w.prefab = t;
    w.weight = weight;
    return w;
  }

  // The z of every run-time copy, in order.
  std::vector<float> SpawnedZ() {
    placer->SpawnInstances();
    std::vector<float> z;
    for (const auto& o : placer->runtimeInstances()) z.push_back(o->transform().position().z);
    return z;
  }

  void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
  }

  SceneObject* road = nullptr;
  SceneObject* props = nullptr;
  engine::SplineContainer* container = nullptr;
  engine::Template* cone = nullptr;
  engine::Template* barrel = nullptr;
  AdvancedSplineInstantiate* placer = nullptr;
};

TEST_F(PlacerTest, InstanceCountSpreadsCopiesOverTheKnotRange) {
  struct Case {
    int count, start, end;
    std::vector<float> z;
  };
  const Case cases[] = {
      {1, 1, -1, {20}},                // one copy in the middle of the range
      {0, 0, 2, {10}},                 // also for no count at all
      {2, 1, 2, {10, 20}},             // on the start and end knots
      {4, 1, -1, {10, 10 + 20 / 3.0f, 10 + 40 / 3.0f, 30}},
      {3, 2, 0, {0, 10, 20}},          // an end below the start swaps with it
  };
  for (const Case& c : cases) {
    placer->instanceCount = c.count;
    placer->startKnot = c.start;
    placer->endKnot = c.end;
    ExpectNear(SpawnedZ(), c.z);
  }
  EXPECT_EQ(placer->runtimeInstances()[0]->name(), "Cone_0");
  EXPECT_EQ(placer->runtimeInstances()[0]->parent(), props);
}

TEST_F(PlacerTest, SplineDistanceStepsAlongTheRangeUpToTheCount) {
  struct Case {
    int count;
    float spacing, startOffset;
    size_t copies;
    float first, last;
  };
  placer->instantiateMethod = InstantiateMethod::SplineDistance;
  placer->startKnot = 1;  // range z 10 .. 30, 20 m
  const Case cases[] = {
      {10, 1, 0, 10, 10, 19},   // the default count stops after ten
      {-1, 1, 0, 21, 10, 30},   // -1 fills the range, both ends included
      {-1, 3, 0.25f, 6, 15, 30},
      {-1, 1, 1, 1, 30, 30},    // an offset of 1 leaves the end alone
      {-1, 50, 0, 1, 10, 10},   // a spacing beyond the range places only the first
  };
  for (const Case& c : cases) {
    placer->instanceCount = c.count;
    placer->spacingDistance = c.spacing;
    placer->splineDistanceStartOffset = c.startOffset;
    const std::vector<float> z = SpawnedZ();
    ASSERT_EQ(z.size(), c.copies) << c.count << " " << c.spacing;
    EXPECT_NEAR(z.front(), c.first, 1e-3f);
    EXPECT_NEAR(z.back(), c.last, 1e-3f);
  }
  placer->instanceCount = 0;  // so does any negative count but -1
  EXPECT_TRUE(SpawnedZ().empty());
  placer->instanceCount = -3;
  EXPECT_TRUE(SpawnedZ().empty());
  // A spacing too small to move on ends the walk instead of running forever.
  placer->instanceCount = -1;
  placer->spacingDistance = 1e-9f;
  placer->splineDistanceStartOffset = 1;
  EXPECT_EQ(SpawnedZ().size(), 1u);
}

TEST_F(PlacerTest, LinearDistanceSpacesByParameterWithBothEnds) {
  placer->instantiateMethod = InstantiateMethod::LinearDistance;
  placer->startKnot = 1;
  placer->endKnot = 2;  // 10 m
  placer->spacingDistance = 3;  // m = ceil(10 / 3) = 4
  ExpectNear(SpawnedZ(), {10, 12.5f, 15, 17.5f, 20});
  placer->spacingDistance = 20;
  ExpectNear(SpawnedZ(), {10, 20});
}

TEST_F(PlacerTest, WeightsPickTemplatesByChanceAndZeroWeightsTakeTheFirstWithoutADraw) {
  placer->instanceCount = 400;
  placer->itemsToInstantiate = {Item(nullptr, 100), Item(cone, 75), Item(barrel, 25)};
  placer->SpawnInstances();
  std::map<std::string, int> counts;
  for (const auto& o : placer->runtimeInstances()) counts[o->name().substr(0, o->name().find('_'))]++;
  EXPECT_NEAR(counts["Cone"], 300, 40);
  EXPECT_NEAR(counts["Barrel"], 100, 40);

  // All weights 0: always the first entry with a template, and the generator is not advanced.
  placer->itemsToInstantiate = {Item(nullptr, 0), Item(barrel, 0), Item(cone, 0)};
  placer->instanceCount = 5;
  placer->SpawnInstances();
  ASSERT_EQ(placer->runtimeInstances().size(), 5u);
  for (const auto& o : placer->runtimeInstances()) EXPECT_EQ(o->name().rfind("Barrel_", 0), 0u);
  engine::Random fresh(7);
  EXPECT_EQ(engine::Random::Shared().NextUInt(), fresh.NextUInt());
}

TEST_F(PlacerTest, TheSameSeedGivesTheSameLayoutWithRandomOffsets) {
  placer->instantiateMethod = InstantiateMethod::SplineDistance;
  placer->spacingDistance = 2.5f;
  placer->instanceCount = -1;
  placer->randomPositionOffset = true;
  placer->randomRotationOffset = true;
  placer->randomScale = true;
  placer->itemsToInstantiate = {Item(cone, 50), Item(barrel, 50)};
  auto layout = [&] {
    placer->SpawnInstances();
    std::vector<std::string> out;
    for (const auto& o : placer->runtimeInstances())
      out.push_back(o->name() + math::ToString(o->transform().position()) + math::ToString(o->transform().rotation()) +
                    math::ToString(o->transform().localScale()));
    return out;
  };
  const std::vector<std::string> first = layout();
  ASSERT_EQ(first.size(), 13u);
  EXPECT_EQ(layout(), first);
  EXPECT_TRUE(log.Has("✓ Spawned 13 instances (knot 0-3, seed: 7)"));
  placer->randomizationSeed = 8;
  EXPECT_NE(layout(), first);

  // Every offset stays inside its bounds, in the copy's own (rotated) frame.
  for (const auto& o : placer->runtimeInstances()) {
    const int index = std::stoi(o->name().substr(o->name().find('_') + 1));
    const Vec3 onSpline(0, 0, 2.5f * static_cast<float>(index));
    const Vec3 local = math::Rotate(math::Inverse(o->transform().rotation()), o->transform().position() - onSpline);
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(local[k]), 0.5f + 1e-4f) << o->name();
    const float s = o->transform().localScale().x;
    EXPECT_GE(s, 0.8f - 1e-5f);
    EXPECT_LE(s, 1.2f + 1e-5f);
    EXPECT_EQ(o->transform().localScale(), Vec3(s));
  }

  // Seed 0 takes the tick count and reports it.
  placer->randomizationSeed = 0;
  layout();
  EXPECT_NE(placer->currentSeed(), 0);
  EXPECT_TRUE(log.Contains("instances (knot 0-3, seed: " + std::to_string(placer->currentSeed()) + ")"));
}

TEST_F(PlacerTest, PosesFollowTheSplineFrameThenTheOffsets) {
  road->transform().setRotation(math::Euler(0, 90, 0));  // the road runs along +x in the world
  road->transform().setPosition(Vec3(0, 2, 0));
  placer->instanceCount = 2;
  placer->endKnot = 1;  // z 0 .. 10 in the container: x 0 .. 10 in the world
  placer->positionOffset = Vec3(1, 0.5f, 0);  // right and up of the copy
  placer->scaleOffset = Vec3(1, 2, 3);
  placer->uniformScale = 2;
  placer->SpawnInstances();
  ASSERT_EQ(placer->runtimeInstances().size(), 2u);
  const engine::Transform& second = placer->runtimeInstances()[1]->transform();
  // Looking along +x, the copy's right is -z.
  EXPECT_LT(math::Distance(second.position(), Vec3(10, 2.5f, -1)), 1e-3f);
  EXPECT_LT(math::Distance(second.forward(), Vec3(1, 0, 0)), 1e-4f);
  EXPECT_EQ(second.localScale(), Vec3(2, 4, 6));

  // The extra axis rotation and the fixed rotation offset come after the alignment.
  placer->forwardAxis = Vec3(1, 0, 0);
  placer->rotationOffset = Vec3(0, 0, 0);
  placer->SpawnInstances();
  const Quat aligned = math::LookRotation(Vec3(1, 0, 0), Vec3(0, 1, 0));
  const Quat expected = aligned * math::LookRotation(Vec3(1, 0, 0), Vec3(0, 1, 0));
  EXPECT_LT(math::Angle(placer->runtimeInstances()[0]->transform().rotation(), expected), 0.01f);
  placer->forwardAxis = Vec3(0, 0, 1);
  placer->rotationOffset = Vec3(0, 90, 0);
  placer->SpawnInstances();
  EXPECT_LT(math::Distance(placer->runtimeInstances()[0]->transform().forward(), Vec3(0, 0, -1)), 1e-4f);
  placer->alignToSplineElement = false;
  placer->rotationOffset = Vec3(0);
  placer->SpawnInstances();
  EXPECT_LT(math::Angle(placer->runtimeInstances()[0]->transform().rotation(), math::kIdentity), 0.01f);
}

TEST_F(PlacerTest, SpawnsAtItsFirstFrameUnlessOtherChildrenAreThere) {
  Make("Baked_Cone_0", props);
  props->SetActive(true);
  Frames(1);
  EXPECT_EQ(placer->runtimeInstances().size(), 10u);
  EXPECT_TRUE(log.Has("✓ Spawned 10 instances (knot 0-3, seed: 7)"));

  SceneObject& other = Make("Props2");
  other.SetActive(false);
  Make("Sign", &other);
  auto* second = other.AddComponent<AdvancedSplineInstantiate>();
  second->splineContainer = container;
  second->itemsToInstantiate = {Item(cone, 1)};
  other.SetActive(true);
  Frames(1);
  EXPECT_TRUE(second->runtimeInstances().empty());
  EXPECT_TRUE(log.Has("ℹ️ Found existing objects - skipping auto spawn"));
}

TEST_F(PlacerTest, AnEditedLayoutIsSpawnedAsStoredIgnoringTheSeed) {
  std::vector<skate::SerializedPreviewData> stored(3);
  stored[0].prefab = barrel;
  stored[0].position = Vec3(1, 2, 3);
  stored[0].rotation = math::Euler(0, 45, 0);
  stored[0].scale = Vec3(2);
  stored[2].prefab = cone;  // entry 1 lost its template
  stored[2].position = Vec3(-4, 0, 8);
  const engine::TypeInfo* type = engine::TypeOf<AdvancedSplineInstantiate>();
  type->FindField("serializedPreviewData")->set(placer, engine::Box(stored));
  type->FindField("hasEditedPreview")->set(placer, engine::Value(true));
  props->SetActive(true);
  Frames(1);
  EXPECT_TRUE(log.Has("📥 Loaded 3 serialized preview data entries"));
  EXPECT_TRUE(log.Has("🎯 Spawning from EDITED preview data..."));
  EXPECT_TRUE(log.Has("✓ Spawned 2 instances from EDITED preview"));
  ASSERT_EQ(placer->runtimeInstances().size(), 2u);
  const engine::Transform& a = placer->runtimeInstances()[0]->transform();
  EXPECT_EQ(placer->runtimeInstances()[0]->name(), "Barrel_0");
  EXPECT_LT(math::Distance(a.position(), Vec3(1, 2, 3)), 1e-5f);
  EXPECT_LT(math::Angle(a.rotation(), math::Euler(0, 45, 0)), 1e-3f);
  EXPECT_EQ(a.localScale(), Vec3(2));
  EXPECT_EQ(placer->runtimeInstances()[1]->name(), "Cone_2");
}

TEST_F(PlacerTest, InvalidSettingsOnlyRemoveEarlierCopies) {
  placer->SpawnInstances();
  engine::Ref<SceneObject> earlier = placer->runtimeInstances().front();
  placer->itemsToInstantiate = {Item(nullptr, 100)};
  log.Clear();
  placer->SpawnInstances();
  EXPECT_TRUE(placer->runtimeInstances().empty());
  EXPECT_FALSE(earlier);
  EXPECT_TRUE(log.entries().empty());
  placer->itemsToInstantiate = {Item(cone, 1)};
  placer->splineIndex = 1;
  EXPECT_FALSE(placer->ValidateSettings());
}

// The preview works on authored objects (a template), which never run.
TEST_F(PlacerTest, ThePreviewCanBeLockedEditedKeptAndBaked) {
  engine::Template& authored = world().CreateTemplate("PropsTemplate");
  auto* editing = authored.root().AddComponent<AdvancedSplineInstantiate>();
  editing->splineContainer = container;
  editing->itemsToInstantiate = {Item(cone, 1)};
  editing->instanceCount = 3;
  editing->randomizationSeed = 3;

  editing->LockPreview();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "⚠️ No preview objects to lock! Generate preview first."));
  editing->UpdatePreview();
  ASSERT_EQ(editing->previewInstances().size(), 3u);
  EXPECT_EQ(authored.root().child(0)->name(), "[PREVIEW] Cone_0");
  EXPECT_TRUE(log.Has("✓ Created 3 preview objects"));

  editing->LockPreview();
  EXPECT_TRUE(log.Has("🔒 Preview LOCKED - You can now edit 3 objects directly in Scene view!"));
  editing->UpdatePreview();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "⚠️ Preview is LOCKED! Unlock it first to regenerate."));
  editing->ClearPreview();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "⚠️ Preview is LOCKED! Unlock it first to clear."));
  editing->SpawnFromLockedPreview();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "⚠️ Spawn Runtime chỉ hoạt động trong Play mode! Use 'Bake Edits' instead."));

  // Move one copy, delete another, keep the edits.
  editing->previewInstances()[0]->transform().setPosition(Vec3(5, 0, 0));
  world().DestroyImmediate(editing->previewInstances()[1].get());
  editing->ApplyEditsAndUnlock();
  EXPECT_TRUE(log.Has("✓ Applied edits and unlocked - 2 objects saved"));
  EXPECT_TRUE(log.Has("🗑️ Removed 1 deleted objects from save data"));
  EXPECT_TRUE(editing->hasEditedPreview());
  ASSERT_EQ(editing->serializedPreviewData().size(), 2u);
  EXPECT_LT(math::Distance(editing->serializedPreviewData()[0].position, Vec3(5, 0, 0)), 1e-5f);
  EXPECT_FALSE(editing->lockPreview);

  // A copy of the authored object spawns the kept layout at its first frame.
  SceneObject& live = world().Instantiate(authored);
  Frames(1);
  auto* running = live.GetComponent<AdvancedSplineInstantiate>();
  ASSERT_EQ(running->runtimeInstances().size(), 2u);
  EXPECT_LT(math::Distance(running->runtimeInstances()[0]->transform().position(), Vec3(5, 0, 0)), 1e-4f);
  running->UpdatePreview();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Cannot update preview in Play mode!"));

  // Baking turns the locked copies into permanent children.
  editing->UnlockPreview();
  EXPECT_TRUE(log.Has("🔓 Preview UNLOCKED - Regenerating..."));
  EXPECT_FALSE(editing->hasEditedPreview());
  editing->LockPreview();
  editing->BakeLockedPreview();
  EXPECT_TRUE(log.Has("✓ Baked 3 edited preview objects to permanent children!"));
  EXPECT_EQ(authored.root().child(0)->name(), "Baked_Cone_0");
  EXPECT_TRUE(editing->previewInstances().empty());
  editing->ClearPreview();  // baked children are no preview
  EXPECT_EQ(authored.root().childCount(), 3);
}

}  // namespace
