#pragma once
// Base of the controls a player operates (button, toggle, slider, drop-down, scroll-free controls):
// an interactable switch that the canvas groups above can overrule.

#include "engine/core/behaviour.h"

namespace engine {

class RectTransform;

class Selectable : public Behaviour {
  SKATE_TYPE(Selectable, Behaviour)

 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Its own switch, and every canvas group above allowing interaction.
  bool IsInteractable() const;
  RectTransform& rectTransform();

  static void Bind(TypeBuilder<Selectable>& t);

 private:
  bool interactable_ = true;
};

}  // namespace engine
