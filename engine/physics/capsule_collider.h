#pragma once
// A capsule collider: a cylinder with half-sphere ends around `center`, standing along `direction`.
// `height` is the whole length, ends included (never less than the diameter).

#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleDirection { XAxis, YAxis, ZAxis };
SKATE_DECLARE_ENUM(CapsuleDirection)

class CapsuleCollider final : public Collider {
  SKATE_TYPE(CapsuleCollider, Collider)

 public:
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c) {
    center_ = c;
    Changed();
  }
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    Changed();
  }
  float height() const { return height_; }
  void setHeight(float h) {
    height_ = h;
    Changed();
  }
  CapsuleDirection direction() const { return direction_; }
  void setDirection(CapsuleDirection d) {
    direction_ = d;
    Changed();
  }

  static void Bind(TypeBuilder<CapsuleCollider>& t);

 protected:
  ShapeKey shapeKey() const override {
    return ShapeKey{Vec3(radius_, height_, 0), Vec3(0.0f), nullptr, 0, static_cast<int>(direction_)};
  }
  Vec3 shapeCenter() const override { return center_; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool solidHull) override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const override;
  Bounds LocalBounds(const Vec3& scale) const override;

 private:
  // The scaled radius and the half length of the axis segment between the two end centres.
  void Dimensions(const Vec3& scale, float& radius, float& halfSegment) const;
  int axis() const { return static_cast<int>(direction_); }

  Vec3 center_{0.0f};
  float radius_ = 0.5f;  // metres, before scale (scaled by the larger of the two cross axes)
  float height_ = 2.0f;  // metres end to end, before scale (scaled by the axis)
  CapsuleDirection direction_ = CapsuleDirection::YAxis;
};

}  // namespace engine
