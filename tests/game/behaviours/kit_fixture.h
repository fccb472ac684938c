#pragma once
// A world per test for the behaviour kit: one fixed step per frame, components made on configured
// objects, a main camera, and recorders for the kit's plain callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/render/camera.h"
#include "tests/support/callback_recorder.h"
#include "tests/support/expect_math.h"
#include "tests/support/world_test.h"

namespace kit_test {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

using skate::testing::ExpectRotation;
using skate::testing::ExpectVec;
using skate::testing::Recorder;

class KitTest : public skate::testing::WorldTest {
 protected:
  static constexpr float kStep = 0.02f;  // the world's fixed step: frames of this length run one each

  void Steps(int n) { Frames(n, kStep); }

  // A component on a new object at `position`, created at once.
  template <class T>
  T& Add(const std::string& name, const Vec3& position = Vec3(0.0f)) {
    engine::SceneObject& o = Make(name);
    o.transform().setPosition(position);
    return *o.AddComponent<T>();
  }
  // The same, with `configure` run while the object is still inactive (before the component's
  // creation step, as a scene's settings are in place before it).
  template <class T, class F>
  T& AddConfigured(const std::string& name, const Vec3& position, F configure) {
    engine::SceneObject& o = Make(name);
    o.SetActive(false);
    o.transform().setPosition(position);
    T& c = *o.AddComponent<T>();
    configure(c);
    o.SetActive(true);
    return c;
  }
  engine::Transform& Point(const std::string& name, const Vec3& position) {
    engine::SceneObject& o = Make(name);
    o.transform().setPosition(position);
    return o.transform();
  }
  // A main camera at `position` looking along +z, on a 200 x 100 pixel screen.
  engine::Camera& MainCamera(const Vec3& position = Vec3(0, 0, -10), const Quat& rotation = engine::math::kIdentity);
};

}  // namespace kit_test
