#pragma once
// Draws a trail behind a moving object. While emitting, the object's position is added as a new
// point after each frame's late updates once it has moved minVertexDistance from the newest point;
// each point lives `time` seconds of game time. The points are in world space.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
  SKATE_TYPE(TrailRenderer, Renderer)

 public:
  float time = 5.0f;               // seconds a point lives; 0 or less draws no trail
  float minVertexDistance = 0.1f;  // metres between two points
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool emitting = true;

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first; an index outside gives the zero vector.
  Vec3 GetPosition(int index) const;
  std::vector<Vec3> GetPositions() const;
  // Adds a point now, whatever the distance to the newest one.
  void AddPosition(const Vec3& position);
  void Clear() { points_.clear(); }

  Bounds bounds() const override;
  Bounds localBounds() const override;

  static void Bind(TypeBuilder<TrailRenderer>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Point {
    Vec3 position;
    double born;  // game time
  };
  void Advance();
  double now() const;

  std::vector<Point> points_;
  FrameStepId step_ = 0;
};

}  // namespace engine
