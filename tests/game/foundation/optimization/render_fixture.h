#pragma once
// A small scene for the optimisation managers: a main camera at the origin looking along +z and
// renderers that draw a box of a given size.

#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/support/world_test.h"

namespace skate::testing {

// Draws a 1 m box around its object's origin.
class BoxRenderer : public engine::Renderer {
  SKATE_TYPE(BoxRenderer, engine::Renderer)
 public:
  engine::Bounds localBounds() const override { return engine::Bounds(engine::Vec3(0.0f), engine::Vec3(1.0f)); }
};

class RenderSceneTest : public WorldTest {
 protected:
  engine::Camera& MainCamera(const engine::Vec3& at = engine::Vec3(0.0f),
                             const engine::Quat& facing = engine::math::kIdentity, const std::string& name = "Camera") {
    engine::SceneObject& o = Make(name);
    o.setTag(engine::Camera::kMainCameraTag);
    o.transform().SetPositionAndRotation(at, facing);
    return *o.AddComponent<engine::Camera>();
  }
  BoxRenderer& Box(const std::string& name, const engine::Vec3& at) {
    engine::SceneObject& o = Make(name);
    o.transform().setPosition(at);
    return *o.AddComponent<BoxRenderer>();
  }
};

}  // namespace skate::testing
