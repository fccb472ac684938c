#pragma once
// A spline container on "Track" and a deformer on its own object "Piece" (mesh filter and renderer
// in place), both at the origin, with a 1 m box as the base mesh.

#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/spline_mesh_deformer.h"
#include "tests/game/track/spline_mesh_test_support.h"
#include "tests/support/world_test.h"

namespace skate::testing {

class DeformerFixture : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    track = &Make("Track");
    container = track->AddComponent<engine::SplineContainer>();
    spline = &container->AddSpline();
    piece = &Make("Piece");
    piece->AddComponent<engine::MeshFilter>();
    piece->AddComponent<engine::MeshRenderer>();
    deformer = piece->AddComponent<SplineMeshDeformer>();
    deformer->splineContainer = container;
    box = &MakeBox(world(), engine::Vec3(-0.5f), engine::Vec3(0.5f));
    deformer->baseMesh = box;
  }

  // A fresh cache of the base mesh, then a rebuild.
  engine::Mesh* Build() {
    deformer->SetBaseMesh(deformer->baseMesh.get());
    return deformer->deformedMesh();
  }

  // The source's vertices carried by f, in order.
  static std::vector<engine::Vec3> Expected(const engine::Mesh& source,
                                            const std::function<engine::Vec3(engine::Vec3)>& f) {
    std::vector<engine::Vec3> out;
    for (const engine::Vec3& v : source.vertices()) out.push_back(f(v));
    return out;
  }

 public:
  engine::SceneObject* track = nullptr;
  engine::SceneObject* piece = nullptr;
  engine::SplineContainer* container = nullptr;
  engine::Spline* spline = nullptr;
  SplineMeshDeformer* deformer = nullptr;
  engine::Mesh* box = nullptr;
};

}  // namespace skate::testing
