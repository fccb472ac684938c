#pragma once
// A fresh world per test with helpers that build physics scenes, and a behaviour that writes down
// the physics messages its object receives.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_test.h"

namespace skate::testing {

// Writes "<step> <message> <other object's name>" for every physics message of its object, and
// keeps the last collision report.
class ContactJournal : public engine::Behaviour {
  SKATE_TYPE(ContactJournal, engine::Behaviour)

 public:
  std::vector<std::string> lines;
  engine::Collision lastCollision;
  engine::Collision enterReport;  // of the latest collision enter
  int enters = 0;

  void OnCollisionEnter(const engine::Collision& c) override { Note("collision enter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Note("collision stay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Note("collision exit", c); }
  void OnTriggerEnter(engine::Collider& other) override { Note("trigger enter", other); }
  void OnTriggerStay(engine::Collider& other) override { Note("trigger stay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("trigger exit", other); }

  // The lines without their step numbers, stays left out.
  std::vector<std::string> Changes() const;

 private:
  void Note(const char* what, const engine::Collision& c);
  void Note(const char* what, engine::Collider& other);
};

class PhysicsTest : public WorldTest {
 protected:
  static constexpr float kStep = 0.02f;  // the world's default fixed step: one per frame here

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world()); }
  // Runs n frames of one fixed step each.
  void Steps(int n) { Frames(n, kStep); }

  engine::BoxCollider& StaticBox(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                                 int layer = 0);
  // A dynamic body with a sphere collider on the same object.
  engine::Rigidbody& Ball(const std::string& name, const engine::Vec3& position, float radius = 0.5f,
                          float mass = 1.0f);
  // A flat grid of triangles facing up, `cells` × `cells` quads over `size` metres, centred.
  engine::Mesh& GridMesh(int cells, float size, float height = 0.0f);
};

}  // namespace skate::testing
