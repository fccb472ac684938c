/*
 * Keeps an ordered list of systems, calls OnUpdate on each once a frame and then raises
 * OnSystemUpdate for it. Each entry pairs the interface pointer with an object handle, by which
 * Entry::get decides whether the pointer may still be used. A system that is no engine object has
 * no such handle, so its owner must unregister it before deleting it.
 */
#include "game/foundation/optimization/custom_system_manager.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"

namespace skate {

void CustomSystemManager::OnCreate() { ClaimInstance(*this); }

void CustomSystemManager::OnDestroy() { ReleaseInstance(*this); }

void CustomSystemManager::RegisterSystem(ICustomSystem* system) {
  if (!system) return;
  // Dead entries go first: a new system may be allocated at the address of a destroyed one, and
  // the pointer comparison below would then take it for already registered.
  std::erase_if(systems, [](const Entry& e) { return !e.get(); });
  if (std::any_of(systems.begin(), systems.end(), [&](const Entry& e) { return e.system == system; })) return;
  auto* object = dynamic_cast<engine::Object*>(system);
  systems.push_back({system, object ? object->handle() : engine::ObjectHandle{}});
}

void CustomSystemManager::UnregisterSystem(ICustomSystem* system) {
  if (!system) return;
  auto it = std::find_if(systems.begin(), systems.end(), [&](const Entry& e) { return e.system == system; });
  if (it != systems.end()) systems.erase(it);
}

std::vector<ICustomSystem*> CustomSystemManager::GetAllSystems() const {
  std::vector<ICustomSystem*> out;
  for (const Entry& e : systems)
    if (ICustomSystem* s = e.get()) out.push_back(s);
  return out;
}

void CustomSystemManager::OnUpdate() {
  if (Instance() != this) return;
  // A system may register or unregister systems while it runs: this frame runs the list as it was.
  const std::vector<Entry> running = systems;
  for (const Entry& e : running) {
    // Looked up just before each call, because an earlier system in this pass may have destroyed
    // this one.
    ICustomSystem* system = e.get();
    if (!system) continue;
    system->OnUpdate();
    OnSystemUpdate.Raise(system);
  }
}

void CustomSystemManager::Bind(engine::TypeBuilder<CustomSystemManager>& t) {
  t.Event("OnSystemUpdate", &CustomSystemManager::OnSystemUpdate);
}

SKATE_REGISTER_TYPE(CustomSystemManager)
SKATE_REGISTER_INTERFACE(ICustomSystem)

}  // namespace skate
