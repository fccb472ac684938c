#pragma once
// SAMPLE FACILITY (see entity_manager.h). Baking turns authored scene objects into entities: each
// registered baker sees every component of its authoring type on the baked objects and writes
// entity data through a Baker. An object gets an entity only when a baker asks for it; a template
// that a baker refers to becomes a prefab entity (its root object only, with its root's authoring
// components baked as well).
//
//   class SpinBaker : public ComponentBaker<SpinAuthoring> {
//     void Bake(Baker& b, const SpinAuthoring& a) override {
//       b.AddComponent(b.GetEntity(TransformUsageFlags::Dynamic), Spin{a.degreesPerSecond});
//     }
//   };
//   static const BakerRegistration<SpinBaker> kSpinBaker;   // in its .cpp

#include <functional>
#include <map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/entities/entity_world.h"

namespace engine::entities {

// What an entity's pose is used for; anything but None gives it a LocalTransform.
enum class TransformUsageFlags { None = 0, Renderable = 1, Dynamic = 2 };

class Baking;

class Baker {
 public:
  // The entity of the object being baked.
  Entity GetEntity(TransformUsageFlags usage);
  // The prefab entity of a template (made once per bake); no entity for a missing template.
  Entity GetEntity(const Template* source, TransformUsageFlags usage);
  template <class T>
  void AddComponent(Entity e, T value = T{}) {
    entities().AddComponent(e, std::move(value));
  }
  const SceneObject& sceneObject() const { return *object_; }

 private:
  friend class Baking;
  Baker(Baking& baking, const SceneObject& object) : baking_(baking), object_(&object) {}
  EntityManager& entities();

  Baking& baking_;
  const SceneObject* object_;
};

template <class Authoring>
class ComponentBaker {
 public:
  using AuthoringType = Authoring;
  virtual ~ComponentBaker() = default;
  virtual void Bake(Baker& baker, const Authoring& authoring) = 0;
};

class Baking {
 public:
  // Bakes the objects of these trees (active or not) into the entity world.
  static void Bake(EntityWorld& world, const std::vector<const SceneObject*>& roots);

  using BakeFunction = std::function<void(Baker&, const Component&)>;
  static void RegisterBaker(BakeFunction bake);

 private:
  friend class Baker;
  explicit Baking(EntityWorld& world) : world_(world) {}
  void BakeObject(const SceneObject& object);
  Entity EntityFor(const SceneObject& object, TransformUsageFlags usage, bool prefab);

  EntityWorld& world_;
  std::map<InstanceId, Entity> entities_;  // by scene object
};

template <class B>
struct BakerRegistration {
  BakerRegistration() {
    Baking::RegisterBaker([](Baker& baker, const Component& c) {
      if (auto* authoring = dynamic_cast<const typename B::AuthoringType*>(&c)) {
        B b;
        b.Bake(baker, *authoring);
      }
    });
  }
};

}  // namespace engine::entities
