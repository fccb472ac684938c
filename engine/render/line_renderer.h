#pragma once
// Draws a polyline through a list of points, from a start width and colour to an end width and
// colour. The points are in world space, or in the object's space when useWorldSpace is off.

#include <vector>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  SKATE_TYPE(LineRenderer, Renderer)

 public:
  std::vector<Vec3> positions;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point back to the first

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the origin or cuts from the end; negative counts as 0.
  void setPositionCount(int count);
  // An index outside the list logs an error and changes nothing (reads give the zero vector).
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

  Bounds bounds() const override;
  Bounds localBounds() const override;

  static void Bind(TypeBuilder<LineRenderer>& t);
};

}  // namespace engine
