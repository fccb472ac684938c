#pragma once
// Wrapper of a pickup item's animator controller: the idle rotation and the consume animation, which
// first shows the item's effect object; the consume animation's end event tells the scene it is over.

#include "engine/core/scene_object.h"
#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class Item_Item_AnimatorWrapper : public AnimatorWrapper {
  SKATE_TYPE(Item_Item_AnimatorWrapper, AnimatorWrapper)

 public:
  Item_Item_AnimatorWrapper() : AnimatorWrapper(Table()) {}

  engine::Ref<engine::SceneObject> fx;  // shown when the consume animation starts

  static const AnimatorWrapperTable& Table();
  static void Bind(engine::TypeBuilder<Item_Item_AnimatorWrapper>& t);

 protected:
  engine::SceneObject* fxObject() const override { return fx.get(); }
};

}  // namespace skate
