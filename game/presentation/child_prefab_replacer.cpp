/*
 * Replaces a child object with a fresh copy of a template in two steps. Swap builds the copy,
 * destroys the old child and points targetChild at the copy; a routine switches it on one frame
 * later and announces it. The start hook and both public calls go through Swap, so they share its
 * checks and warnings.
 */
#include "game/presentation/child_prefab_replacer.h"

#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/apply/instantiate_in_place.h"

namespace skate {

using engine::Log;

void ChildPrefabReplacer::OnStart() {
  // Unset fields are allowed at the start and give no warning here; a template can still come
  // later through ReplaceChild.
  if (targetChild && prefab) Swap();
}

void ChildPrefabReplacer::ReplaceChild(engine::Template* newPrefab) {
  prefab = newPrefab;
  Swap();
}

void ChildPrefabReplacer::ReplaceChildNow() { Swap(); }

void ChildPrefabReplacer::Swap() {
  engine::SceneObject* oldChild = targetChild.get();
  const engine::Template* source = prefab.get();
  if (!oldChild) {
    Log::Warning("ChildPrefabReplacer_[" + name() + "] Thiếu targetChild !" + (source ? source->ToString() : ""),
                 this);
    return;
  }
  if (!source) {
    Log::Warning("ChildPrefabReplacer_[" + name() + "] Thiếu prefab!", this);
    return;
  }
  const std::string oldName = oldChild->name();
  // Built while the old child still exists, because the copy takes its place from it; destroying
  // the child comes afterwards.
  engine::SceneObject& copy = InstantiateInPlaceOf(*oldChild, *source);
  Log::Info("[ChildPrefabReplacer_" + name() + "] Đã thay thế '" + oldName + "' bằng prefab '" + source->name() + "'",
            this);
  world().Destroy(oldChild);
  // Has to point at the copy before the routine resumes, since the routine activates whatever
  // targetChild holds then.
  targetChild = &copy;
  StartRoutine(ActivateNextFrame());
}

engine::Routine ChildPrefabReplacer::ActivateNextFrame() {
  co_await engine::NextFrame();
  // A child destroyed from outside meanwhile leaves nothing to show and nothing to announce.
  engine::SceneObject* child = targetChild.get();
  if (!child) co_return;
  child->SetActive(true);
  onPrefabChanged.Invoke();
}

void ChildPrefabReplacer::Bind(engine::TypeBuilder<ChildPrefabReplacer>& t) {
  // Private to code but serialized, so the scene can set both fields; the swap at the start
  // depends on that.
  t.Field("targetChild", &ChildPrefabReplacer::targetChild).Private().Serialized();
  t.Field("prefab", &ChildPrefabReplacer::prefab).Private().Serialized();
  t.Field("onPrefabChanged", &ChildPrefabReplacer::onPrefabChanged);
  t.Method("ReplaceChild", &ChildPrefabReplacer::ReplaceChild, {"newPrefab"});
  t.Method("ReplaceChildNow", &ChildPrefabReplacer::ReplaceChildNow);
}

SKATE_REGISTER_TYPE(ChildPrefabReplacer)

}  // namespace skate
