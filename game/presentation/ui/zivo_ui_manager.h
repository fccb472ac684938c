#pragma once
// Names the two layer roots of the user interface that world-following elements join: a back layer
// and a front layer. A scene singleton, not kept across scene loads: a second manager destroys its
// own object.

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class ZIVOUIManager : public engine::Behaviour {
  SKATE_TYPE(ZIVOUIManager, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> backCanvas;   // root of the back layer
  engine::Ref<engine::Transform> frontCanvas;  // root of the front layer

  static ZIVOUIManager* Instance() { return instance.get(); }

  static void Bind(engine::TypeBuilder<ZIVOUIManager>& t);

 protected:
  void OnCreate() override;

 private:
  static inline engine::Ref<ZIVOUIManager> instance;
};

}  // namespace skate
