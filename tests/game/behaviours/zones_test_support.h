#pragma once
// Helpers of the trigger-zone, damage and spawner tests: physics bodies in a few lines, and event
// bindings authored on a binder before it is created, as a scene authors them.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/foundation/binder/binding_data.h"
#include "game/foundation/binder/object_binder.h"
#include "tests/support/world_test.h"

namespace zones_test {

class ZonesTest : public skate::testing::WorldTest {
 protected:
  static constexpr float kStep = 0.02f;  // the world's default fixed step: one per frame here

  void Steps(int n) { Frames(n, kStep); }

  engine::BoxCollider& Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                           int layer = 0, engine::SceneObject* parent = nullptr);
  // A dynamic sphere without gravity, moving at `velocity`.
  engine::Rigidbody& Ball(const std::string& name, const engine::Vec3& position, const engine::Vec3& velocity,
                          int layer = 0, float radius = 0.25f);

  // Joins a plain callback of one component to a method of another through a binder on `host`.
  skate::ObjectBinder& BindEvent(engine::SceneObject& host, engine::SceneObject& source,
                                 const std::string& sourceComponent, const std::string& event,
                                 engine::SceneObject& target, const std::string& targetComponent,
                                 const std::string& method);
};

}  // namespace zones_test
