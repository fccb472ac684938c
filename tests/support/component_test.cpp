/*
 * Sets the object's tag and position before adding the camera component, so the component starts
 * on a configured object.
 */
#include "tests/support/component_test.h"

namespace skate::testing {

engine::Camera& ComponentTest::MainCamera(const engine::Vec3& position) {
  engine::SceneObject& o = Make("Main Camera");
  o.setTag(engine::Camera::kMainCameraTag);
  o.transform().setPosition(position);
  return *o.AddComponent<engine::Camera>();
}

}  // namespace skate::testing
