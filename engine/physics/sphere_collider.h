#pragma once
// A sphere collider of `radius` around `center` (the radius follows the largest axis of the scale).

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  SKATE_TYPE(SphereCollider, Collider)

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

  static void Bind(TypeBuilder<SphereCollider>& t);

 protected:
  ShapeKey shapeKey() const override { return ShapeKey{Vec3(radius_, 0, 0)}; }
  Vec3 shapeCenter() const override { return center_; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool solidHull) override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const override;
  Bounds LocalBounds(const Vec3& scale) const override;

 private:
  float scaledRadius(const Vec3& scale) const;
  Vec3 center_{0.0f};
  float radius_ = 0.5f;  // metres, before scale
};

}  // namespace engine
