#pragma once
// Delivering a pointer event to the components of an object that implement its handler interface.
// Every active and enabled handler of the object is called, in component order; a handler's failure
// is logged and the others still run.
//
//   ExecuteEvents::Execute(target, data, &IPointerClickHandler::OnPointerClick);

#include <exception>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const SceneObject& object) {
    for (const auto& c : object.components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }

  // The handlers of `target` only (its parents are not asked). True when it had at least one.
  template <class H>
  static bool Execute(SceneObject* target, PointerEventData& data, void (H::*handler)(PointerEventData&)) {
    if (!target) return false;
    std::vector<Ref<Component>> found;
    for (const auto& c : target->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) found.emplace_back(c.get());
    for (const Ref<Component>& c : found) {
      Component* live = c.get();
      if (!live || !live->isActiveAndEnabled()) continue;  // an earlier handler switched it off
      try {
        (dynamic_cast<H*>(live)->*handler)(data);
      } catch (const std::exception& e) {
        ReportFailure(*live, e);
      }
    }
    return !found.empty();
  }

  // The first object from `start` upward that has a handler.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent())
      if (CanHandle<H>(*o)) return o;
    return nullptr;
  }

  // Delivers to the first object from `start` upward that has a handler; returns it (or nullptr).
  template <class H>
  static SceneObject* ExecuteHierarchy(SceneObject* start, PointerEventData& data,
                                       void (H::*handler)(PointerEventData&)) {
    SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute(target, data, handler);
    return target;
  }

 private:
  static void ReportFailure(const Component& where, const std::exception& e);
};

}  // namespace engine
