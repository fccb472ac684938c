#pragma once
// An authoring tool: copies the main spline of the object's spline container into a spline computer
// (the second spline library's spline) on the same object, so that that library's mesh generators
// follow the curve drawn with the first. The copy is made on request; nothing runs during a race.
//
// Each knot becomes one point in the world: its position carried by the object's transform, its
// incoming and outgoing handles on their own sides of it (the knot's tangents are offsets in the
// container's frame, so they are carried by the same transform), and its normal the knot
// rotation's up, turned with the object.

#include "engine/core/behaviour.h"
#include "engine/spline/spline_computer.h"
#include "engine/spline/spline_container.h"

namespace skate {

class AutoSplineComputer : public engine::Behaviour {
  SKATE_TYPE(AutoSplineComputer, engine::Behaviour)

 public:
  static constexpr int kSampleRate = 10;  // samples per segment of the copy

  // Takes the container and the computer of the object, adding a computer when there is none, then
  // copies.
  void EnsureSplineComputer();
  // Copies the container's main spline into the computer ("Update SplineComputer Now").
  void ConvertToSplineComputer();

  static void Bind(engine::TypeBuilder<AutoSplineComputer>& t);

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::SplineContainer> splineContainer_;
  engine::Ref<engine::SplineComputer> splineComputer_;
};

}  // namespace skate
