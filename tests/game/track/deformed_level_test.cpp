// The test level's roads as bent track pieces: every road (and every knot range of the segmented one)
// carries a deformer that lays the road-piece mesh along it, as wide as the road, with its collision
// piece on the road layer; the whole merged track is solid under its centre line and across its
// width, and a racer put down on it comes to rest on it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/track/spline_mesh_deformer.h"
#include "game/track/spline_trip_merger.h"
#include "tests/support/racer_data_off.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::Physics;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vec3;
using skate::SplineMeshDeformer;
namespace math = engine::math;

class DeformedLevelTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto* level = world().assets().Load<engine::Template>("levels/TrackTestLevel.json");
    ASSERT_NE(level, nullptr);
    root = &world().Instantiate(*level);
    Frames(1);  // the deformers build at their first frame
    merger = root->Find("TrackMerger")->GetComponent<skate::SplineTripMerger>();
    ASSERT_NE(merger, nullptr);
  }

  // The height of the road surface straight below `from` (a metre above it), or -1000.
  static float RoadBelow(const Vec3& from) {
    RaycastHit hit;
    const engine::LayerMask road = engine::LayerMask::Of(engine::Layers::NameToLayer("Road"));
    if (!Physics::Raycast(from + Vec3(0, 1, 0), Vec3(0, -1, 0), hit, 2, road)) return -1000;
    return hit.point.y;
  }

  SceneObject* root = nullptr;
  skate::SplineTripMerger* merger = nullptr;
};

TEST_F(DeformedLevelTest, EveryRoadIsLaidWithPiecesAndTheirCollidersOnTheRoadLayer) {
  const std::vector<SplineMeshDeformer*> deformers = root->GetComponentsInChildren<SplineMeshDeformer>();
  ASSERT_EQ(deformers.size(), 6u);  // start, the loop's three widths and its link, the bridge
  for (SplineMeshDeformer* d : deformers) {
    const std::string name = d->sceneObject().parent()->name() + "/" + d->name();
    ASSERT_NE(d->deformedMesh(), nullptr) << name;
    EXPECT_EQ(d->deformedMesh()->name(), "Deformed_BendRepeat_RoadPiece") << name;
    SceneObject* child = d->colliderChild();
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->layer(), engine::Layers::NameToLayer("Road")) << name;
    EXPECT_TRUE(child->isStatic()) << name;
    auto* collider = child->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr) << name;
    ASSERT_NE(collider->sharedMesh(), nullptr) << name;
    EXPECT_EQ(collider->sharedMesh()->name(), "Collider_BendRepeat_RoadPieceCollider") << name;
    EXPECT_FALSE(collider->convex()) << name;
    EXPECT_EQ(collider->sharedMaterial(), nullptr) << name;  // a road, not a bouncy wall
  }
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "❌"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The merged track follows the roads, except that it shortens the tangents where roads join, which
// moves its first and last curves a little (up to about 0.2 m here) off the roads' own.
TEST_F(DeformedLevelTest, TheMergedTrackIsSolidUnderItsCentreLine) {
  const skate::SampledTrack& track = *merger->Track(0);
  const engine::Transform& frame = merger->transform();
  ASSERT_GT(track.size(), 1000u);
  for (size_t i = 0; i < track.size(); i += 97) {
    const Vec3 p = frame.TransformPoint(track.Position(i));
    EXPECT_NEAR(RoadBelow(p), p.y, 0.25f) << "sample " << i << " " << math::ToString(p);
  }
}

// Across each piece's own road: most of the way to either edge the ground is there, on the road's
// (banked) cross-section.
TEST_F(DeformedLevelTest, EveryRoadIsSolidAcrossItsWidth) {
  for (SplineMeshDeformer* d : root->GetComponentsInChildren<SplineMeshDeformer>()) {
    const engine::Spline& spline = *d->splineContainer->GetSpline(d->splineIndex);
    const engine::Transform& frame = d->splineContainer->transform();
    const float halfWidth = d->scaleMultiplier.x;
    // Short of the very ends, where the next road's first piece (banked its own way) takes over.
    for (int k = 0; k < 40; ++k) {
      const float t = math::Lerp(d->rangeStartT(), d->rangeEndT(), (static_cast<float>(k) + 0.5f) / 40);
      Vec3 p, tangent, up;
      spline.Evaluate(t, p, tangent, up);
      p = frame.TransformPoint(p);
      tangent = math::Normalized(frame.TransformDirection(tangent));
      up = math::Normalized(frame.TransformDirection(up));
      const Vec3 right = math::Normalized(math::Cross(up, tangent));
      for (float side : {-0.85f, 0.0f, 0.85f}) {
        const Vec3 q = p + right * (side * halfWidth);
        EXPECT_NEAR(RoadBelow(q), q.y, 0.05f) << d->sceneObject().parent()->name() << "/" << d->name() << " t " << t
                                              << " side " << side;
      }
    }
  }
}

TEST_F(DeformedLevelTest, ARacerPutDownOnTheStartRoadRestsOnIt) {
  auto* racer = world().assets().Load<engine::Template>("templates/Racer.json");
  ASSERT_NE(racer, nullptr);
  SceneObject& r = world().Instantiate(*racer, Vec3(2, 1, 30), math::kIdentity);
  skate::testing::SwitchOffRacerData(r);
  r.GetComponent<ZIVOMoveWithAccelerationRB>()->isPause = false;
  Frames(150, engine::TimeState{}.fixedDeltaTime);
  const Vec3 at = r.transform().position();
  // On the surface (which rises to 0.2 m here), not through it.
  EXPECT_NEAR(at.y, RoadBelow(at), 0.05f);
  EXPECT_GT(RoadBelow(at), 0.1f);
  EXPECT_LT(math::Distance(Vec3(at.x, 0, at.z), Vec3(2, 0, 30)), 0.5f);
}

}  // namespace
