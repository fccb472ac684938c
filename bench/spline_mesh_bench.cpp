// Track pieces along splines: a full rebuild of a 700 m road laid with bent pieces and their collider
// (the rebuild that autoUpdate runs every frame), the same in rigid copies, and a prop layout of 200
// copies.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/spline/spline_container.h"
#include "game/track/advanced_spline_instantiate.h"
#include "game/track/spline_mesh_deformer.h"

namespace {

using engine::Vec3;
using skate::SplineMeshDeformer;

// A 2 m wide, 10 m long road piece: a top strip of four rows, as the level's collision piece.
engine::Mesh& RoadPiece(engine::World& world) {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  for (int r = 0; r <= 4; ++r) {
    const float z = -5.0f + 2.5f * static_cast<float>(r);
    vertices.push_back(Vec3(-1, 0, z));
    vertices.push_back(Vec3(1, 0, z));
  }
  for (uint32_t r = 0; r < 4; ++r) indices.insert(indices.end(), {2 * r, 2 * r + 2, 2 * r + 3, 2 * r, 2 * r + 3, 2 * r + 1});
  engine::Mesh& m = engine::Mesh::Create(world, "RoadPiece");
  m.setVertices(std::move(vertices));
  m.SetTriangles(std::move(indices), 0);
  return m;
}

// A 700 m winding road of seven 100 m curves.
void AddRoad(engine::SplineContainer& c) {
  engine::Spline& s = c.AddSpline();
  for (int k = 0; k <= 7; ++k) {
    const Vec3 p(k % 2 == 0 ? 0.0f : 30.0f, 0.5f * static_cast<float>(k), 100.0f * static_cast<float>(k));
    s.Add(engine::BezierKnot(p, Vec3(0, 0, -33), Vec3(0, 0, 33)));
  }
}

void Rebuild(benchmark::State& state, SplineMeshDeformer::DeformMode mode) {
  engine::World world;
  engine::SceneObject& road = world.CreateObject("Road");
  auto* container = road.AddComponent<engine::SplineContainer>();
  AddRoad(*container);
  road.AddComponent<engine::MeshFilter>();
  auto* deformer = road.AddComponent<SplineMeshDeformer>();
  deformer->baseMesh = &RoadPiece(world);
  deformer->colliderMesh = deformer->baseMesh;
  deformer->deformMode = mode;
  deformer->repeatCount = 70;
  deformer->scaleMultiplier = Vec3(7, 1, 1);
  deformer->generateCollider = true;
  engine::Log::SetEnabled(false);  // the rebuild's log lines are not the console's cost here
  deformer->DeformMesh();
  for (auto _ : state) {
    deformer->DeformMesh();
    benchmark::DoNotOptimize(deformer->deformedColliderMesh());
  }
  state.counters["vertices"] = static_cast<double>(deformer->deformedMesh()->vertexCount());
  engine::Log::SetEnabled(true);
}

void BM_DeformBendAndRepeat700m(benchmark::State& state) { Rebuild(state, SplineMeshDeformer::DeformMode::BendAndRepeat); }
void BM_DeformRepeat700m(benchmark::State& state) { Rebuild(state, SplineMeshDeformer::DeformMode::Repeat); }
BENCHMARK(BM_DeformBendAndRepeat700m)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeformRepeat700m)->Unit(benchmark::kMicrosecond);

void BM_PropLayout200(benchmark::State& state) {
  engine::World world;
  engine::Template& cone = world.CreateTemplate("Cone");
  engine::SceneObject& road = world.CreateObject("Road");
  auto* container = road.AddComponent<engine::SplineContainer>();
  AddRoad(*container);
  auto* placer = road.AddComponent<skate::AdvancedSplineInstantiate>();
  placer->splineContainer = container;
  skate::WeightedPrefab item;
  item.prefab = &cone;
  placer->itemsToInstantiate = {item};
  placer->instanceCount = 200;
  placer->randomizationSeed = 5;
  placer->randomPositionOffset = placer->randomRotationOffset = placer->randomScale = true;
  engine::Log::SetEnabled(false);
  for (auto _ : state) {
    placer->SpawnInstances();
    benchmark::DoNotOptimize(placer->runtimeInstances().data());
  }
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_PropLayout200)->Unit(benchmark::kMicrosecond);

}  // namespace
