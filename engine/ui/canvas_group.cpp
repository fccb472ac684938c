/*
 * Works out what the canvas groups on and above an object mean for it. The three queries share one
 * upward walk and differ in the visitor they pass: alpha multiplies along the whole walk, while
 * the two yes-or-no queries stop at the first refusal.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
// Calls visit(group) for each enabled group from the object upward; stops after a group that ignores
// its parents, or when visit returns false.
template <class F>
void WalkGroups(const SceneObject& object, F visit) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // A group that ignores its parents still counts itself, as do the other groups on its object
      // whatever their order; only the objects above are cut off.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::setAlpha(float a) { alpha_ = math::Clamp01(a); }

float CanvasGroup::GroupAlpha(const SceneObject& object) {
  float a = 1;
  WalkGroups(object, [&](const CanvasGroup& g) {
    // 0.5 on the object and 0.5 on its parent give 0.25.
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  // The assignment doubles as the visitor's result, so the first false is kept and ends the walk;
  // with no enabled group the answer stays true.
  WalkGroups(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  WalkGroups(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
  return allowed;
}

void CanvasGroup::Bind(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha_).Range(0, 1);
  t.Field("interactable", &CanvasGroup::interactable_);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
  t.Method("setAlpha", &CanvasGroup::setAlpha, {"alpha"});
  t.Method("setInteractable", &CanvasGroup::setInteractable, {"on"});
  t.Method("setBlocksRaycasts", &CanvasGroup::setBlocksRaycasts, {"on"});
}

SKATE_REGISTER_TYPE(CanvasGroup)

}  // namespace engine
