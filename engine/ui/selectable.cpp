/*
 * Decides whether a control may be operated, from its own switch and the canvas groups, and
 * publishes the type for reflection.
 */
#include "engine/ui/selectable.h"

#include "engine/reflect/type_builder.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::IsInteractable() const {
  // attached() is tested before sceneObject() is used; while unattached, the switch alone decides.
  return interactable_ && (!attached() || CanvasGroup::AllowsInteraction(sceneObject()));
}

RectTransform& Selectable::rectTransform() { return RectTransform::Of(sceneObject()); }

void Selectable::Bind(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable_);
  t.Method("setInteractable", &Selectable::setInteractable, {"on"});
  t.Method("IsInteractable", &Selectable::IsInteractable);
}

SKATE_REGISTER_TYPE(Selectable)

}  // namespace engine
