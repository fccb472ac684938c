/*
 * Claims a static reference at creation, through which ZIVOUIObjectFollow finds the two layer
 * roots.
 */
#include "game/presentation/ui/zivo_ui_manager.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void ZIVOUIManager::OnCreate() {
  if (instance && instance.get() != this) {
    world().Destroy(&sceneObject());
    // Leaving here keeps the duplicate from replacing the first manager.
    return;
  }
  instance = this;
}

void ZIVOUIManager::Bind(engine::TypeBuilder<ZIVOUIManager>& t) {
  t.Field("backCanvas", &Self::backCanvas);
  t.Field("frontCanvas", &Self::frontCanvas);
}

SKATE_REGISTER_TYPE(ZIVOUIManager)

}  // namespace skate
