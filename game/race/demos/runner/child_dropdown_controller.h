#pragma once
// A dropdown that shows one child of a parent at a time: at its first frame it lists the parent's
// children by name as the dropdown's options, and from then on the child at the selected index is
// the only one active (a negative or out-of-range index hides them all).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/dropdown.h"

namespace skate {

class ChildDropdownController : public engine::Behaviour {
  SKATE_TYPE(ChildDropdownController, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> parentObject;  // whose direct children are listed
  engine::Ref<engine::Dropdown> dropdown;
  std::vector<engine::Ref<engine::SceneObject>> childObjects;  // the parent's children, in order

  // Shows the child at that index only.
  void OnDropdownValueChanged(int index);

  static void Bind(engine::TypeBuilder<ChildDropdownController>& t);

 protected:
  void OnStart() override;
};

}  // namespace skate
