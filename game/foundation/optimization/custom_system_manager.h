#pragma once
// Runs the registered per-frame systems in registration order, reporting each after it ran. A
// system that is also an engine object (a component, say) drops out once it is destroyed. One
// instance, kept across scene loads.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "game/foundation/core/persistent_singleton.h"
#include "game/foundation/optimization/i_custom_system.h"

namespace skate {

class CustomSystemManager : public engine::Behaviour, public PersistentSingleton<CustomSystemManager> {
  SKATE_TYPE(CustomSystemManager, engine::Behaviour)

 public:
  engine::Callback<ICustomSystem*> OnSystemUpdate;

  // Ignores a missing system and one already registered.
  void RegisterSystem(ICustomSystem* system);
  // Removes its first registration; ignores a missing system.
  void UnregisterSystem(ICustomSystem* system);
  // The registered systems still alive, in order (a new list).
  std::vector<ICustomSystem*> GetAllSystems() const;

  static void Bind(engine::TypeBuilder<CustomSystemManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  // A registered system, with the engine object it is (when it is one) to tell when it is gone.
  struct Entry {
    ICustomSystem* system = nullptr;
    engine::ObjectHandle object;
    ICustomSystem* get() const { return object.IsNone() || object.Get() ? system : nullptr; }
  };
  std::vector<Entry> systems;
};

}  // namespace skate
