#pragma once
// Bullet's objects of one physics world, how our objects are told apart inside them, and the
// contact pairs kept between steps. Included only by the physics world's own sources.

#include <btBulletDynamicsCommon.h>

#include <compare>
#include <memory>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace engine {

// btCollisionObject::getUserIndex() of the objects the physics world makes; the user pointer is
// the Collider or the Rigidbody.
enum BulletObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct PhysicsWorld::Bullet {
  // Turns the broadphase's candidate pairs into the pairs that may touch (layers, static pairs).
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return PhysicsWorld::ObjectsMeet(a, b);
    }
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
  btCompoundShape empty{false};  // the shape of a body without solid colliders (touches nothing)

  Bullet() {
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects sleep; the physics world refreshes the boxes of the ones it moves itself.
    dynamics.setForceUpdateAllAabbs(false);
  }
};

struct PhysicsWorld::Contacts {
  // A touching pair of colliders: `a` is the one created first.
  struct Key {
    uint64_t a = 0, b = 0;  // creation orders
    bool trigger = false;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  struct Point {
    Vec3 position{0.0f};
    Vec3 normal{0.0f};  // pointing from b toward a
    float separation = 0;
    float impulse = 0;  // N·s along the normal
  };
  struct Pair {
    Key key;
    Collider* a = nullptr;
    Collider* b = nullptr;
    ObjectHandle ha, hb;
    uint32_t first = 0, count = 0;  // its points in `points` (of the step that found it)
  };
  struct Entry {  // one touching point, before the points are grouped by pair
    Key key;
    uint32_t order;
    Collider* a;
    Collider* b;
    Point point;
  };

  std::vector<Pair> current;  // sorted by key: the pairs touching after the last step
  std::vector<Pair> next;
  std::vector<Point> points;
  std::vector<Entry> entries;
  std::vector<ContactMessage> messages;
  // Reports handed to behaviours, one per nesting level (a receiver may switch off a collider,
  // which sends exits while the outer report is still in use).
  std::vector<std::unique_ptr<Collision>> reports;
  size_t depth = 0;
};

struct PhysicsWorld::ContactMessage {
  enum class Kind { Enter, Stay, Exit };
  Kind kind;
  Contacts::Pair pair;
};

}  // namespace engine
