// Delayed show and hide of a target through the shared routine host: at once without waits, one
// pending request at a time, game-time delays, wait conditions, cancellation on disable, and a host
// that is made again after it was destroyed but never while the game quits or is torn down.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/visibility/coroutine_runner.h"
#include "game/presentation/visibility/object_visibility_handler.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::SceneObject;

// Asks its handler for a delayed hide as it goes, as a panel's own clean-up might, and notes
// whether a host lived right after.
class HideOnDestroy : public engine::Behaviour {
  SKATE_TYPE(HideOnDestroy, engine::Behaviour)
 public:
  engine::Ref<ObjectVisibilityHandler> handler;
  static inline int hostsSeen = 0;

 protected:
  void OnDisable() override { Ask(); }
  void OnDestroy() override { Ask(); }

 private:
  void Ask() {
    if (handler) handler->Hide();
    if (CoroutineRunner::Existing()) ++hostsSeen;
  }
};

class ObjectVisibilityHandlerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    target = &Make("Panel");
    target->SetActive(false);
    handler = Make("Handler").AddComponent<ObjectVisibilityHandler>();
    handler->targetObject = target;
    handler->OnVisibilityChanged += [this](bool v) { changes.push_back(v); };
    handler->onShow.AddListener([this] { ++shows; });
    handler->onHide.AddListener([this] { ++hides; });
  }
  void Seconds(float s) { world().Run(s); }
  SceneObject* Host() const { return world_->FindObject(CoroutineRunner::kObjectName); }

  SceneObject* target = nullptr;
  ObjectVisibilityHandler* handler = nullptr;
  std::vector<bool> changes;
  int shows = 0;
  int hides = 0;
};

TEST_F(ObjectVisibilityHandlerTest, WithoutWaitsOrDelayTheChangeHappensInsideTheCall) {
  handler->Show();
  EXPECT_TRUE(target->activeSelf());
  EXPECT_FALSE(handler->hasPending());
  handler->Show();  // no change, still reported as a show
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(shows, 2);

  handler->restartOnShow = true;
  handler->Show();
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));

  handler->Hide();
  handler->Hide();
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(hides, 2);
}

TEST_F(ObjectVisibilityHandlerTest, ANewRequestReplacesThePendingOne) {
  handler->showDelay = 0.5f;
  handler->Show();
  EXPECT_TRUE(handler->hasPending());
  handler->Hide();
  Seconds(1);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(changes.empty());
}

TEST_F(ObjectVisibilityHandlerTest, DelaysRunOnGameTime) {
  handler->showDelay = 0.2f;
  world().time().timeScale = 0;
  handler->Show();
  Seconds(1);
  EXPECT_FALSE(target->activeSelf());
  world().time().timeScale = 1;
  Seconds(0.15f);
  EXPECT_FALSE(target->activeSelf());
  Seconds(0.1f);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_FALSE(handler->hasPending());
}

TEST_F(ObjectVisibilityHandlerTest, AToggleDecidesFromTheTargetAtTheMomentOfTheCall) {
  handler->showDelay = 0.3f;
  handler->Toggle();
  handler->Toggle();  // the target is still off: this one schedules a show too, and replaces the first
  Seconds(0.5f);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_EQ(shows, 1);
  handler->Toggle();
  EXPECT_FALSE(target->activeSelf());  // no hide delay: at once

  handler->targetObject = nullptr;
  handler->Toggle();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "ObjectVisibilityHandler: targetObject chưa được gán!"));
  EXPECT_FALSE(handler->hasPending());
}

TEST_F(ObjectVisibilityHandlerTest, AShowWaitsForOneObjectToAppearAndAnotherToGo) {
  SceneObject& intro = Make("Intro");
  intro.SetActive(false);
  SceneObject& popup = Make("Popup");
  handler->waitObjVisible = &intro;
  handler->waitObjInvisible = &popup;
  handler->Show();
  Seconds(0.5f);
  EXPECT_FALSE(target->activeSelf());
  intro.SetActive(true);
  Seconds(0.5f);
  EXPECT_FALSE(target->activeSelf());
  popup.SetActive(false);
  Frames(2);
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(ObjectVisibilityHandlerTest, DisablingCancelsThePendingRequestAndCanHideTheTarget) {
  handler->_hideOnDisable = true;
  int disabled = 0;
  handler->onDisable.AddListener([&] { ++disabled; });
  handler->showDelay = 0.2f;
  handler->Show();
  handler->setEnabled(false);
  EXPECT_FALSE(handler->hasPending());
  EXPECT_EQ(changes, std::vector<bool>{false});  // reported although the target was already off
  EXPECT_EQ(disabled, 1);
  Seconds(0.5f);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(shows, 0);
}

TEST_F(ObjectVisibilityHandlerTest, AHandlerOnAnInactiveObjectIsDrivenThroughTheHost) {
  handler->sceneObject().SetActive(false);
  handler->showDelay = 0.1f;
  handler->Show();
  Seconds(0.3f);
  EXPECT_TRUE(target->activeSelf());
  ASSERT_NE(Host(), nullptr);
  EXPECT_EQ(Host()->scene(), &world().keptScene());
}

TEST_F(ObjectVisibilityHandlerTest, ADestroyedHostIsMadeAgainOnTheNextRequest) {
  handler->showDelay = 0.1f;
  handler->Show();
  SceneObject* first = Host();
  ASSERT_NE(first, nullptr);
  world().Destroy(first);
  EXPECT_EQ(Host(), nullptr);

  handler->Show();
  Seconds(0.3f);
  ASSERT_NE(Host(), nullptr);
  EXPECT_EQ(Host()->name(), "CoroutineRunner");
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(ObjectVisibilityHandlerTest, NoHostIsMadeWhileTheGameQuits) {
  world().Quit();
  handler->hideDelay = 0.5f;
  handler->Hide();
  EXPECT_EQ(Host(), nullptr);
  EXPECT_EQ(CoroutineRunner::Instance(), nullptr);
  handler->showDelay = 0;
  handler->Show();  // due at once: still happens
  EXPECT_TRUE(target->activeSelf());
  EXPECT_EQ(Host(), nullptr);
}

TEST_F(ObjectVisibilityHandlerTest, NoHostIsMadeWhileTheWorldIsTornDown) {
  handler->hideDelay = 0.5f;
  auto* asker = Make("Asker").AddComponent<HideOnDestroy>();
  asker->handler = handler;
  HideOnDestroy::hostsSeen = 0;
  world_.reset();
  EXPECT_EQ(HideOnDestroy::hostsSeen, 0);
  world_ = std::make_unique<engine::World>();
}

}  // namespace
}  // namespace skate::testing

SKATE_REGISTER_TYPE(skate::testing::HideOnDestroy)
