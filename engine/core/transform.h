#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent, and the
// world pose derived from them. The hierarchy itself lives on the scene objects; the transform offers
// it in the usual shape (parent, children, sibling order).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
  SKATE_TYPE(Transform, Component)

 public:
  // --- local pose ---
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& r);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  // --- world pose ---
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& r);
  void setEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& r);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& r);

  Vec3 forward() const;  // +z of the world rotation
  Vec3 right() const;    // +x
  Vec3 up() const;       // +y
  void setForward(const Vec3& f);  // turns to look along f (world up kept as up)
  void setUp(const Vec3& u);
  void setRight(const Vec3& r);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;  // rotation only
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 TransformVector(const Vec3& v) const;     // rotation and scale
  Vec3 InverseTransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = math::kUp);

  // --- hierarchy ---
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;  // "a/b/c" below this transform
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  // Bumped by every change of this transform's own local pose; the physics world compares it.
  uint64_t poseVersion() const { return poseVersion_; }
  // Bumped by every change of any transform's local pose: while it stands still, nothing has moved
  // (the physics world skips its transform scan before a query then).
  static uint64_t anyPoseVersion() { return anyPoseVersion_; }

  static void Bind(TypeBuilder<Transform>& t);

 private:
  void Touched() {
    ++poseVersion_;
    ++anyPoseVersion_;
  }
  static inline uint64_t anyPoseVersion_ = 0;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  uint64_t poseVersion_ = 0;
};

}  // namespace engine
