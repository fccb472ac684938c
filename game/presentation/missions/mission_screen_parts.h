#pragma once
// Small helpers of the mission screen's parts, whose authored references may all be empty: an empty
// reference is skipped.

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace skate::mission_screen {

inline void Show(const engine::Ref<engine::SceneObject>& object, bool on) {
  if (engine::SceneObject* o = object.get()) o->SetActive(on);
}

template <class C>
void Show(const engine::Ref<C>& component, bool on) {
  if (C* c = component.get()) c->sceneObject().SetActive(on);
}

inline void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->setText(std::move(text));
}

inline void SetColor(const engine::Ref<engine::Text>& label, const engine::Color& color) {
  if (engine::Text* t = label.get()) t->setColor(color);
}

}  // namespace skate::mission_screen
