#pragma once
// Keeping a service manager's own object across scene loads. Only a top-level object survives a
// load, and keeping a child would keep its whole tree: the main scene's services template holds
// the managers that survive beside the ad manager, which stays with its scene. So a manager that
// sits under a parent first moves to the top of its scene. The move waits for the next frame's
// service pump, because a template's objects are being walked while they are created.
//
// Most of these managers are singletons by the same rule: the first becomes the instance and is
// kept, a later one destroys its own object, and the instance is cleared when its object goes.
//
//   void IAPManager::OnCreate() { BecomeKeptInstance(*this, ins_); }
//   void IAPManager::OnDestroy() { ReleaseInstance(*this, ins_); }

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace skate {

void KeepServiceObjectAcrossLoads(engine::Component& manager);

// False (and the manager's object destroyed) when another manager is the instance already.
template <class T>
bool BecomeKeptInstance(T& manager, engine::Ref<T>& instance) {
  if (T* current = instance.get(); current && current != &manager) {
    manager.world().Destroy(&manager.sceneObject());
    return false;
  }
  instance = &manager;
  KeepServiceObjectAcrossLoads(manager);
  return true;
}

template <class T>
void ReleaseInstance(T& manager, engine::Ref<T>& instance) {
  if (instance.get() == &manager) instance.reset();
}

}  // namespace skate
