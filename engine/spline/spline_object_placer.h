#pragma once
// Places copies of templates along one spline of a container, as children of its own scene object:
// a number of copies spread evenly by length, one every so many metres along the spline, or one every
// so many metres in a straight line from the previous one. Each copy takes a template by weighted
// chance and a position, rotation and scale offset drawn from ranges, all from the placer's own seeded
// generator: the same seed and settings give the same layout. The layout is rebuilt whenever the
// placer is enabled.

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/spline/spline_container.h"

namespace engine {

enum class PlacementMethod {
  InstanceCount = 0,    // `instanceCount` copies, evenly by length, both ends included on an open spline
  SpacingDistance = 1,  // one copy every `spacing` metres along the spline, from its start
  LinearDistance = 2,   // each copy `spacing` metres in a straight line from the one before
};
SKATE_DECLARE_ENUM(PlacementMethod)

struct PlacerItem : Record {
  SKATE_TYPE(PlacerItem, Record)
  Ref<Template> prefab;
  float weight = 1.0f;  // relative chance among the items with a template and a positive weight

  static void Bind(TypeBuilder<PlacerItem>& t);
};

class SplineObjectPlacer : public Behaviour {
  SKATE_TYPE(SplineObjectPlacer, Behaviour)

 public:
  // At most this many copies per layout (a tiny spacing on a long spline asks for more).
  static constexpr int kMaxInstances = 10000;

  Ref<SplineContainer> container;  // the one on the same object when unset
  int splineIndex = 0;
  std::vector<PlacerItem> items;
  PlacementMethod method = PlacementMethod::InstanceCount;
  int instanceCount = 10;
  float spacing = 1.0f;  // metres, in the world
  // Copies look along the spline's tangent with its up vector; otherwise they keep the world's axes.
  bool alignToSpline = true;
  // Offsets and scales are drawn per axis between min and max; the position offset is in the copy's
  // own (rotated) frame, the rotation offset in degrees after the alignment.
  Vec3 positionOffsetMin{0.0f}, positionOffsetMax{0.0f};
  Vec3 rotationOffsetMin{0.0f}, rotationOffsetMax{0.0f};
  Vec3 scaleMin{1.0f}, scaleMax{1.0f};
  int seed = 0;

  // Removes the placed copies (at the end of the frame) and places the layout anew.
  void UpdateInstances();
  // Removes the placed copies at the end of the frame.
  void Clear();
  // A new seed from the game's shared generator, for the next layout.
  void Randomize();

  const std::vector<Ref<SceneObject>>& instances() const { return instances_; }

  static void Bind(TypeBuilder<SplineObjectPlacer>& t);

 protected:
  void OnEnable() override;

 private:
  // Spline parameters of the placements, in order.
  std::vector<float> PlacementParameters(const SplineContainer& c, const Spline& s) const;
  const Template* PickItem(class Random& rng) const;

  std::vector<Ref<SceneObject>> instances_;  // carried by copies so that a copy replaces its copied children
};

}  // namespace engine
