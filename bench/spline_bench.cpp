// Spline evaluation and the nearest-point-to-ray query on a track-sized spline.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/spline/spline.h"

namespace {

// A winding 40-knot open spline of about 2 km, with smooth tangents (a third of the neighbour chord).
engine::Spline MakeTrack() {
  using engine::Vec3;
  std::vector<Vec3> points;
  for (int i = 0; i < 40; ++i) {
    float z = 50.0f * static_cast<float>(i);
    points.push_back({20.0f * std::sin(0.7f * static_cast<float>(i)), 3.0f * std::sin(0.3f * static_cast<float>(i)), z});
  }
  std::vector<engine::BezierKnot> knots;
  for (size_t i = 0; i < points.size(); ++i) {
    Vec3 prev = points[i == 0 ? 0 : i - 1], next = points[i + 1 < points.size() ? i + 1 : i];
    Vec3 tangent = (next - prev) / 6.0f;
    knots.emplace_back(points[i], -tangent, tangent);
  }
  return engine::Spline(std::move(knots));
}

}  // namespace

static void BM_SplineEvaluate(benchmark::State& state) {
  engine::Spline spline = MakeTrack();
  benchmark::DoNotOptimize(spline.GetLength());  // the length tables are built once, before timing
  constexpr int kSteps = 100000;
  int i = 0;
  for (auto _ : state) {
    // A stride that is prime to the step count visits the whole spline out of order.
    i = (i + 7919) % kSteps;
    benchmark::DoNotOptimize(spline.EvaluatePosition(static_cast<float>(i) / kSteps));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["length_m"] = spline.GetLength();
}
BENCHMARK(BM_SplineEvaluate);

static void BM_SplineNearestToRay(benchmark::State& state) {
  engine::Spline spline = MakeTrack();
  benchmark::DoNotOptimize(spline.GetLength());
  int i = 0;
  for (auto _ : state) {
    i = (i + 37) % 1000;
    // A racer somewhere near the track, asked for by a ray from 1 km above, straight down.
    engine::Vec3 below = spline.EvaluatePosition(static_cast<float>(i) / 1000.0f) + engine::Vec3(1.5f, 0.2f, 0.0f);
    benchmark::DoNotOptimize(
        spline.GetNearestPointToRay(below + engine::Vec3(0, 1000, 0), engine::Vec3(0, -1, 0), 4, 2));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineNearestToRay)->Unit(benchmark::kMicrosecond);
