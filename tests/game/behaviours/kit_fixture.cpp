/*
 * Sets a 2:1 screen, then builds an object with the main camera tag, places it and gives it a
 * camera of 90 degrees.
 */
#include "tests/game/behaviours/kit_fixture.h"

#include "engine/render/screen.h"

namespace kit_test {

engine::Camera& KitTest::MainCamera(const Vec3& position, const Quat& rotation) {
  engine::Screen::SetResolution(200, 100);
  engine::SceneObject& o = Make("Main Camera");
  o.setTag(engine::Camera::kMainCameraTag);
  o.transform().SetPositionAndRotation(position, rotation);
  engine::Camera* cam = o.AddComponent<engine::Camera>();
  cam->fieldOfView = 90;
  return *cam;
}

}  // namespace kit_test
