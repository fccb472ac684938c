// Destroying an object from its own lifecycle callbacks outside a frame: the object stays until the
// end of the next frame instead of being freed under the world's feet.

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

// SelfDestroyer asks the world to destroy its own object from OnCreate or OnEnable, as its two
// flags choose, and the tests check when the object really goes. Asked for inside a callback with
// no frame running, the destroy only marks the object, and the next frame removes it. Asked for
// outside a callback, it takes effect within the call.
class SelfDestroyer : public engine::Behaviour {
  SKATE_TYPE(SelfDestroyer, engine::Behaviour)
 public:
  bool onCreate = true;
  bool onEnable = false;

 protected:
  void OnCreate() override {
    if (onCreate) world().Destroy(&sceneObject());
  }
  void OnEnable() override {
    if (onEnable) world().Destroy(&sceneObject());
  }
};

}  // namespace

SKATE_REGISTER_TYPE(SelfDestroyer)

namespace {

class DestroyInCallbackTest : public skate::testing::WorldTest {};

TEST_F(DestroyInCallbackTest, AnObjectDestroyingItselfWhenCreatedGoesAtTheEndOfTheNextFrame) {
  engine::SceneObject& o = Make("Doomed");
  engine::Ref<engine::SceneObject> ref = &o;
  // The object is active, so OnCreate has already run and asked for the destroy when AddComponent
  // returns. The object is still in memory, which is why o and d can be used below.
  auto* d = o.AddComponent<SelfDestroyer>();
  EXPECT_EQ(ref.get(), &o);
  EXPECT_TRUE(o.isDestroyPending());
  EXPECT_TRUE(d->isActiveAndEnabled());
  Frames(1);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(DestroyInCallbackTest, ObjectsDestroyingThemselvesDuringASceneLoadOutsideAFrame) {
  engine::SceneCatalog::Register("DestroyInCallbackTest.Scene", [](engine::World& w, engine::Scene&) {
    w.CreateObject("Early").AddComponent<SelfDestroyer>();
    engine::SceneObject& late = w.CreateObject("Late");
    // Switched off first, so that AddComponent runs no callback and the flags can still be
    // changed. SetActive(true) then runs OnCreate, which does nothing, and OnEnable, which
    // destroys.
    late.SetActive(false);
    auto* d = late.AddComponent<SelfDestroyer>();
    d->onCreate = false;
    d->onEnable = true;
    late.SetActive(true);
    w.CreateObject("Stays");
  });
  ASSERT_TRUE(world().LoadScene("DestroyInCallbackTest.Scene"));
  Frames(1);
  EXPECT_EQ(world().FindObject("Early"), nullptr);
  EXPECT_EQ(world().FindObject("Late"), nullptr);
  EXPECT_NE(world().FindObject("Stays"), nullptr);
}

TEST_F(DestroyInCallbackTest, ABehaviourSwitchedOnThatDestroysItsObjectGoesAtTheEndOfTheNextFrame) {
  engine::SceneObject& o = Make("Switched");
  engine::Ref<engine::SceneObject> ref = &o;
  auto* d = o.AddComponent<SelfDestroyer>();
  d->onCreate = false;
  d->setEnabled(false);
  d->onEnable = true;
  d->setEnabled(true);
  EXPECT_EQ(ref.get(), &o);
  Frames(1);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(DestroyInCallbackTest, OutsideCallbacksADestroyOutsideAFrameIsStillImmediate) {
  engine::Ref<engine::SceneObject> ref = &Make("Plain");
  // No callback is on the stack here, so the reference reads null without a frame.
  world().Destroy(ref.get());
  EXPECT_EQ(ref, nullptr);
}

}  // namespace
