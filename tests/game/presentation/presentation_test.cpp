/*
 * Makes a tagged main camera; tag and position are set before the Camera component is added.
 */
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {

engine::Camera& PresentationTest::MainCamera(const Vec3& position) {
  engine::SceneObject& o = Make("Main Camera");
  o.setTag(engine::Camera::kMainCameraTag);
  o.transform().setPosition(position);
  return *o.AddComponent<engine::Camera>();
}

}  // namespace presentation_test
