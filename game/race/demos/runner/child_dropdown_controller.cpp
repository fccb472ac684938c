/*
 * Pairs dropdown options with child objects by index: OnStart fills both lists in one pass, and
 * OnDropdownValueChanged uses the selected index to choose the active child. Children added or
 * removed later are not picked up, as the lists are built once.
 */
#include "game/race/demos/runner/child_dropdown_controller.h"

#include <string>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void ChildDropdownController::OnStart() {
  if (!parentObject || !dropdown) {
    engine::Log::Error("ParentObject hoặc Dropdown chưa được gán!", this);
    return;
  }
  // Entries already in the bound list would shift the indexes away from the options.
  childObjects.clear();
  std::vector<std::string> names;
  for (const auto& child : parentObject->sceneObject().children()) {
    childObjects.emplace_back(child.get());
    names.push_back(child->name());
  }
  dropdown->ClearOptions();
  dropdown->AddOptions(names);
  for (const engine::Ref<engine::SceneObject>& child : childObjects)
    if (child) child->SetActive(true);
  dropdown->onValueChanged.AddListener(this, &ChildDropdownController::OnDropdownValueChanged);
  // Applies the current selection by hand, since until now every child has been switched on.
  OnDropdownValueChanged(dropdown->value());
}

void ChildDropdownController::OnDropdownValueChanged(int index) {
  // An empty reference is skipped but keeps its slot, so the later children still match their
  // options.
  for (size_t i = 0; i < childObjects.size(); ++i)
    if (childObjects[i]) childObjects[i]->SetActive(static_cast<int>(i) == index);
}

void ChildDropdownController::Bind(engine::TypeBuilder<ChildDropdownController>& t) {
  t.Field("parentObject", &Self::parentObject).Header("Parent chứa các node con bậc 1");
  t.Field("dropdown", &Self::dropdown).Header("Dropdown UI");
  t.Field("childObjects", &Self::childObjects);
  t.Method("OnDropdownValueChanged", &Self::OnDropdownValueChanged, {"index"});
}

SKATE_REGISTER_TYPE(ChildDropdownController)

}  // namespace skate
