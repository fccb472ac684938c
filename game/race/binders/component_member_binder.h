#pragma once
// The shape shared by the field binders: one member of one component on the binder's parent object
// exposed as a pair of node-friendly operations. SetAll writes the member; GetAll reads it and
// raises the binder's getter event with it when anything listens. The bound component is looked up
// once, at the first frame (or at the first SetAll / GetAll before it), and only when it was not
// set in the scene: the parent's own, else the first one on the parent's active descendants. A
// binder that finds none warns once and from then on does nothing.
//
// Each binder derives from this with its bound component type and member type, says how the member
// is read and written, and registers its own names (the field holding the component, the getter
// event, the SetAll parameter) with BindMembers.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_builder.h"

namespace skate {

template <class Bound, class T>
class ComponentMemberBinder : public engine::Behaviour {
 public:
  engine::Callback<T> onGet;  // registered as OnGet_<member>

  void SetAll(T value) {
    if (Bound* b = Resolve()) Write(*b, value);
  }
  void GetAll() {
    Bound* b = Resolve();
    if (!b) return;
    if (onGet.HasSubscribers()) onGet(Read(*b));
    AfterGet();
  }

  Bound* bound() const { return boundComponent.get(); }

 protected:
  virtual T Read(const Bound& b) const = 0;
  virtual void Write(Bound& b, const T& value) = 0;
  virtual void AfterGet() {}

  void OnStart() override { Resolve(); }

  // The names a binder's data and the node adapters know it by.
  template <class D>
  static void BindMembers(engine::TypeBuilder<D>& t, const char* componentField, const char* getterEvent,
                          const char* setParameter) {
    t.Field(componentField, &D::boundComponent).Private().Serialized();
    t.Event(getterEvent, &D::onGet);
    t.Method("SetAll", &D::SetAll, {setParameter});
    t.Method("GetAll", &D::GetAll);
  }

  engine::Ref<Bound> boundComponent;

 private:
  Bound* Resolve() {
    if (boundComponent || lookedUp) return boundComponent.get();
    lookedUp = true;
    const engine::SceneObject* parent = sceneObject().parent();
    if (parent) boundComponent = parent->GetComponentInChildren<Bound>();
    if (!boundComponent)
      engine::Log::Warning("[" + type()->name() + "] No " + engine::TypeOf<Bound>()->name() +
                               " on the parent object or below it: nothing to bind.",
                           this);
    return boundComponent.get();
  }

  bool lookedUp = false;
};

}  // namespace skate
