#pragma once
// A world per test for components driven by frames of 1/60 s: components made on configured
// objects (set up while inactive, as a scene's settings are in place before creation), a main
// camera.

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "tests/support/world_test.h"

namespace skate::testing {

class ComponentTest : public WorldTest {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void Frame() { Frames(1, kFrame); }
  // Frames of 1/60 s covering that many seconds (rounded to whole frames).
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame)), kFrame); }

  template <class T>
  T& Add(const std::string& name, const engine::Vec3& position = engine::Vec3(0.0f),
         engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = Make(name, parent);
    o.transform().setPosition(position);
    return *o.AddComponent<T>();
  }
  template <class T, class F>
  T& AddConfigured(const std::string& name, F configure, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = Make(name, parent);
    o.SetActive(false);
    T& c = *o.AddComponent<T>();
    configure(c);
    o.SetActive(true);
    return c;
  }
  engine::Camera& MainCamera(const engine::Vec3& position = engine::Vec3(0.0f));
};

}  // namespace skate::testing
