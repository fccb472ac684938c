// Components that remove themselves, or their object, while they are being created or switched on:
// outside a frame such a destroy takes effect at once, and the world must neither touch the removed
// component nor skip the components after it.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

enum class Remove { Self, Object };

class RemovesOnCreate : public engine::Behaviour {
  SKATE_TYPE(RemovesOnCreate, engine::Behaviour)

 public:
  static inline Remove what = Remove::Self;

 protected:
  void OnCreate() override {
    if (what == Remove::Self)
      world().Destroy(this);
    else
      world().Destroy(&sceneObject());
  }
};

class RemovesOnEnable : public engine::Behaviour {
  SKATE_TYPE(RemovesOnEnable, engine::Behaviour)

 protected:
  void OnEnable() override { world().Destroy(this); }
};

class Witness : public engine::Behaviour {
  SKATE_TYPE(Witness, engine::Behaviour)

 public:
  int created = 0, enabled = 0, started = 0;

 protected:
  void OnCreate() override { ++created; }
  void OnEnable() override { ++enabled; }
  void OnStart() override { ++started; }
};

SKATE_REGISTER_TYPE(RemovesOnCreate)
SKATE_REGISTER_TYPE(RemovesOnEnable)
SKATE_REGISTER_TYPE(Witness)

using SelfRemovalTest = skate::testing::WorldTest;

TEST_F(SelfRemovalTest, AComponentRemovingItselfOutsideAFrameLeavesTheOthersRunning) {
  for (bool onCreate : {true, false}) {
    RemovesOnCreate::what = Remove::Self;
    engine::SceneObject& o = Make("Piece");
    o.SetActive(false);
    if (onCreate)
      o.AddComponent<RemovesOnCreate>();
    else
      o.AddComponent<RemovesOnEnable>();
    auto* witness = o.AddComponent<Witness>();
    o.SetActive(true);
    EXPECT_EQ(o.GetComponent<RemovesOnCreate>(), nullptr);
    EXPECT_EQ(o.GetComponent<RemovesOnEnable>(), nullptr);
    EXPECT_EQ(witness->created, 1);
    EXPECT_EQ(witness->enabled, 1);
    Frames(1);
    EXPECT_EQ(witness->started, 1);

    // Added to an active object, it goes at once as well.
    if (onCreate)
      o.AddComponent<RemovesOnCreate>();
    else
      o.AddComponent<RemovesOnEnable>();
    EXPECT_EQ(o.components().size(), 2u);  // the transform and the witness
  }
}

TEST_F(SelfRemovalTest, AComponentRemovingItsObjectOnCreateEndsTheActivation) {
  RemovesOnCreate::what = Remove::Object;
  engine::SceneObject& parent = Make("Parent");
  parent.SetActive(false);
  engine::SceneObject& doomed = Make("Doomed", &parent);
  doomed.AddComponent<RemovesOnCreate>();
  doomed.AddComponent<Witness>();
  auto* sibling = Make("Sibling", &parent).AddComponent<Witness>();
  parent.SetActive(true);
  EXPECT_EQ(parent.FindChild("Doomed"), nullptr);
  EXPECT_EQ(sibling->created, 1);
  Frames(1);
  EXPECT_EQ(sibling->started, 1);
}

}  // namespace
