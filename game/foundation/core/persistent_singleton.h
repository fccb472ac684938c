#pragma once
// The one-instance rule of the persistent managers. When the component is created: if another live
// instance holds the slot, the newcomer's scene object is destroyed and it does nothing else;
// otherwise it takes the slot and its scene object survives scene loads. The slot is a weak
// reference, emptied when the instance goes, so a later world never sees the instance of an
// earlier one.
//
//   class GameFlowManager : public engine::Behaviour, public PersistentSingleton<GameFlowManager> {
//     void OnCreate() override { if (!ClaimInstance(*this)) return; ... }
//     void OnDestroy() override { ReleaseInstance(*this); }
//   };

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace skate {

template <class T>
class PersistentSingleton {
 public:
  static T* Instance() { return instance_.get(); }

 protected:
  // True when `self` is (now) the instance; false when it lost and its object is on its way out.
  static bool ClaimInstance(T& self) {
    T* current = instance_.get();
    if (current && current != &self) {
      self.world().Destroy(&self.sceneObject());
      return false;
    }
    instance_ = &self;
    self.world().KeepAcrossLoads(self.sceneObject());
    return true;
  }
  static void ReleaseInstance(const T& self) {
    if (instance_.get() == &self) instance_.reset();
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace skate
