#pragma once
// Components that field entries and the applier write into: one field of every kind the conversion
// table knows (and one it does not), object references, private and inherited fields, and fields that
// take a write only after the component or its object has been switched off and on.

#include <cstdint>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"

enum class ApplyKitMode : int32_t { Slow = 1, Fast = 2, Turbo = 4 };
SKATE_DECLARE_ENUM(ApplyKitMode)

namespace FieldApplyKit {

// Counts its enable and disable steps.
class ApplyKitBase : public engine::Behaviour {
  SKATE_TYPE(ApplyKitBase, engine::Behaviour)

 public:
  int enables = 0;
  int disables = 0;
  int hiddenValue() const { return hidden; }
  int sharedValue() const { return shared; }
  static void Bind(engine::TypeBuilder<ApplyKitBase>& t);

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int shared = 0;

 private:
  int hidden = 0;
};

class ApplyKitBuddy : public engine::Behaviour {
  SKATE_TYPE(ApplyKitBuddy, engine::Behaviour)

 public:
  int level = 0;
  static void Bind(engine::TypeBuilder<ApplyKitBuddy>& t);
};

class ApplyKitTarget : public ApplyKitBase {
  SKATE_TYPE(ApplyKitTarget, ApplyKitBase)

 public:
  std::string text;
  int count = 0;
  float speed = 0;
  bool flag = false;
  ApplyKitMode mode = ApplyKitMode::Slow;
  engine::Vec2 offset{0.0f};
  engine::Vec3 position{0.0f};
  engine::Color tint;
  double distance = 0;
  int64_t big = 0;
  engine::Quat turn{1, 0, 0, 0};
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::SceneObject> anchor;
  engine::Ref<ApplyKitBuddy> buddy;
  engine::Ref<engine::Template> prefab;
  int secretValue() const { return secret; }
  static void Bind(engine::TypeBuilder<ApplyKitTarget>& t);

 private:
  int secret = 0;
};

// Fields registered by hand: each refuses a plain write in its own way.
class ApplyKitPicky : public engine::Behaviour {
  SKATE_TYPE(ApplyKitPicky, engine::Behaviour)

 public:
  int whenDisabled = 0;  // takes a write only while the component is switched off
  int afterToggle = 0;   // takes a write only once the object has been switched off and on
  int never = 0;         // takes no write
  int objectToggles = 0;
  static void Bind(engine::TypeBuilder<ApplyKitPicky>& t);

 protected:
  void OnDisable() override {
    if (!sceneObject().activeInHierarchy()) ++objectToggles;
  }
};

}  // namespace FieldApplyKit
