// Injected touches, pointer and keys as the frames see them: one state per frame, and no press or
// release lost however quickly they follow each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

using namespace engine;

namespace {

// Writes down what each frame's update reads.
class InputProbe : public Behaviour {
  SKATE_TYPE(InputProbe, Behaviour)
 public:
  std::vector<std::string> frames;

 protected:
  void OnUpdate() override {
    std::string s;
    for (const Touch& t : Input::touches()) {
      static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
      s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + " ";
    }
    if (Input::GetMouseButtonDown(0)) s += "mouse-down ";
    if (Input::GetMouseButtonUp(0)) s += "mouse-up ";
    if (Input::GetKeyDown(KeyCode::Space)) s += "space-down ";
    if (Input::GetKey(KeyCode::Space)) s += "space ";
    if (Input::GetKeyUp(KeyCode::Space)) s += "space-up ";
    if (!s.empty()) s.pop_back();
    frames.push_back(s);
  }
};

}  // namespace

SKATE_REGISTER_TYPE(InputProbe)

namespace skate::testing {

class InputTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    probe = Make("Probe").AddComponent<InputProbe>();
  }
  InputProbe* probe = nullptr;
};

TEST_F(InputTest, TouchesGoThroughTheirPhasesOneFrameAtATime) {
  Input::TouchDown(0, {100, 100});
  Frames(1);
  Input::TouchMove(0, {130, 90});
  Input::TouchDown(1, {500, 500});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -10));
  Frames(1);
  Input::TouchUp(0, {130, 90});
  Frames(2);
  // A tap injected between two frames: Began in one, Ended in the next.
  Input::TouchDown(2, {10, 10});
  Input::TouchUp(2, {10, 10});
  Frames(3);
  EXPECT_EQ(probe->frames, (std::vector<std::string>{
                               "0:Began mouse-down",       // the first touch presses the pointer
                               "0:Moved 1:Began",
                               "0:Stationary 1:Stationary",
                               "0:Ended 1:Stationary mouse-up",
                               "1:Stationary",
                               "1:Stationary 2:Began",
                               "1:Stationary 2:Ended",
                               "1:Stationary",
                           }));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

TEST_F(InputTest, KeysAndMouseButtonsAreDownAndUpForExactlyOneFrameEach) {
  Input::KeyDown(KeyCode::Space);
  Input::KeyUp(KeyCode::Space);
  Input::KeyDown(KeyCode::Space);
  Input::Click({40, 60});
  Frames(4);
  EXPECT_EQ(probe->frames, (std::vector<std::string>{
                               "mouse-down space-down space",
                               "mouse-up space-up",
                               "space-down space",
                               "space",
                           }));
  EXPECT_EQ(Input::mousePosition(), Vec2(40, 60));

  // Between frames the last frame's state stays readable; what is injected waits for the next one.
  Input::KeyUp(KeyCode::Space);
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Frames(1);
  EXPECT_EQ(probe->frames.back(), "space-up");
}

}  // namespace skate::testing
