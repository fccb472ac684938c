// The on-screen joystick from injected touches: down, a direction every held frame, release.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/joystick.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace skate::testing {

class JoystickTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Background 200 × 200 centred at (200, 200): radius 100 pixels.
    SceneObject& o = Box("Joystick", {200, 200}, {200, 200});
    stick = o.AddComponent<Joystick>();
    handle = &RectTransform::Of(Box("Handle", {100, 100}, {60, 60}, &o));
    handle->setAnchors(Vec2(0.5f), Vec2(0.5f));
    handle->setAnchoredPosition(Vec2(0.0f));
    stick->setHandle(handle);
    stick->OnPointDown.Subscribe([this] { log.push_back("down"); });
    stick->OnPressed.Subscribe([this](Vec2 d) { pressed.push_back(d); });
    stick->OnReleased.Subscribe([this] { log.push_back("up"); });
    Frames(1);  // the joystick's first frame
  }
  Joystick* stick = nullptr;
  RectTransform* handle = nullptr;
  std::vector<const char*> log;
  std::vector<Vec2> pressed;
};

TEST_F(JoystickTest, PressDragAndReleaseRaiseTheirEventsWithTheStickDirection) {
  Input::TouchDown(0, {250, 200});  // half way right
  Frames(1);
  EXPECT_EQ(log, std::vector<const char*>{"down"});
  ASSERT_EQ(pressed.size(), 1u) << "pressed comes in the frame of the touch";
  EXPECT_FLOAT_EQ(pressed[0].x, 0.5f);
  EXPECT_FLOAT_EQ(pressed[0].y, 0.0f);
  EXPECT_FLOAT_EQ(handle->anchoredPosition().x, 50.0f);

  Frames(2);  // held still: the same direction every frame
  ASSERT_EQ(pressed.size(), 3u);
  EXPECT_EQ(pressed[2], pressed[0]);

  Input::TouchMove(0, {200, 500});  // far above the rim: clamped to length 1
  Frames(1);
  EXPECT_NEAR(pressed.back().x, 0.0f, 1e-6f);
  EXPECT_NEAR(pressed.back().y, 1.0f, 1e-6f);
  EXPECT_NEAR(handle->anchoredPosition().y, 100.0f, 1e-4f);

  Input::TouchUp(0, {200, 500});
  Frames(1);
  EXPECT_EQ(log, (std::vector<const char*>{"down", "up"}));
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  EXPECT_EQ(handle->anchoredPosition(), Vec2(0.0f));
  size_t count = pressed.size();
  Frames(3);
  EXPECT_EQ(pressed.size(), count) << "nothing while released";
}

TEST_F(JoystickTest, DeadZoneAxesAndSwitchingOffWhileHeld) {
  stick->setDeadZone(0.2f);
  stick->setAxes(JoystickAxes::Horizontal);
  Input::TouchDown(0, {210, 200});  // 0.1 to the right: inside the dead zone
  Frames(1);
  EXPECT_EQ(pressed.back(), Vec2(0.0f));
  Input::TouchMove(0, {260, 290});  // the vertical part is dropped
  Frames(1);
  EXPECT_FLOAT_EQ(pressed.back().x, 0.6f);
  EXPECT_FLOAT_EQ(pressed.back().y, 0.0f);

  // Switched off while held it lets go, so nothing keeps steering when it comes back.
  stick->setEnabled(false);
  EXPECT_EQ(log, (std::vector<const char*>{"down", "up"}));
  EXPECT_FALSE(stick->isPressed());
  stick->setEnabled(true);
  size_t count = pressed.size();
  Frames(2);
  EXPECT_EQ(pressed.size(), count);
}

}  // namespace skate::testing
