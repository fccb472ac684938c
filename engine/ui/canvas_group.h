#pragma once
// A canvas group: fades, locks and lets pointer rays through a whole user-interface subtree. Groups
// combine down the hierarchy (alphas multiply; any group that stops interaction or rays stops them
// for everything below) until a group that ignores its parents.

#include "engine/core/behaviour.h"

namespace engine {

class CanvasGroup final : public Behaviour {
  SKATE_TYPE(CanvasGroup, Behaviour)

 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a);  // clamped to 0..1
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Whether the subtree catches pointer rays; off lets taps go through to what lies below.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // What the enabled groups on the object and above it say for the object.
  static float GroupAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);

  static void Bind(TypeBuilder<CanvasGroup>& t);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
