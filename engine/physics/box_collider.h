#pragma once
// A box collider: a box of `size` around `center`, in the object's local space.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  SKATE_TYPE(BoxCollider, Collider)

 public:
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c) {
    center_ = c;
    Changed();
  }
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s) {
    size_ = s;
    Changed();
  }

  static void Bind(TypeBuilder<BoxCollider>& t);

 protected:
  ShapeKey shapeKey() const override { return ShapeKey{size_}; }
  Vec3 shapeCenter() const override { return center_; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool solidHull) override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale, bool& inside) const override;
  Bounds LocalBounds(const Vec3& scale) const override;

 private:
  Vec3 center_{0.0f};  // local offset of the box's centre
  Vec3 size_{1.0f};    // metres along each local axis, before scale
};

}  // namespace engine
