/*
 * Looks up what a graphic takes from its surroundings: its rectangle, its canvas and the opacity
 * left by the canvas groups, computed afresh on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return RectTransform::Of(sceneObject()); }
Canvas* Graphic::canvas() const { return attached() ? Canvas::Of(sceneObject()) : nullptr; }
float Graphic::visibleAlpha() const {
  // A colour alpha of 0.5 under a group at 0.5 gives 0.25; a graphic not attached to an object has
  // only its own alpha.
  return color_.a * (attached() ? CanvasGroup::GroupAlpha(sceneObject()) : 1.0f);
}

void Graphic::Bind(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color_);
  t.Field("raycastTarget", &Graphic::raycastTarget_);
  t.Method("setColor", &Graphic::setColor, {"color"});
  t.Method("setRaycastTarget", &Graphic::setRaycastTarget, {"on"});
}

SKATE_REGISTER_TYPE(Graphic)

}  // namespace engine
