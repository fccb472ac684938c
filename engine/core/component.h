#pragma once
// A component: a piece of data and behaviour that lives on one scene object and as long as it.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"

namespace engine {

class SceneObject;
class Transform;
class World;
template <class T>
class TypeBuilder;

class Component : public Object {
  SKATE_TYPE(Component, Object)

 public:
  Component() = default;
  ~Component() override;

  SceneObject& sceneObject() const { return *object_; }
  bool attached() const { return object_ != nullptr; }
  Transform& transform() const;
  World& world() const;

  // A component's name is its scene object's.
  const std::string& name() const override;
  void setName(std::string name) override;

  // Looks up components on the same scene object (see SceneObject).
  template <class T>
  T* GetComponent() const;

  // Whether the component's own switch is on (components without one are always on).
  virtual bool enabledSelf() const { return true; }
  // The component is created and its object is active and it is switched on.
  bool isActiveAndEnabled() const { return enabledCalled_; }
  bool wasCreated() const { return created_; }
  uint64_t creationOrder() const { return order_; }

  static void Bind(TypeBuilder<Component>& t);

 protected:
  // Lifecycle, in the order the world calls it. OnCreate runs once, when the object is first active
  // in a loaded scene; OnEnable / OnDisable whenever the component becomes / stops being active and
  // enabled; OnDestroy once, when it is destroyed after having been created.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class World;
  friend class Behaviour;

  SceneObject* object_ = nullptr;
  uint64_t order_ = 0;
  bool created_ = false;
  bool enabledCalled_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
