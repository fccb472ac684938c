// The button and slider nodes: emissions from widget events, and the warning without a widget.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/foundation/event_graph/event_manager.h"
#include "game/foundation/event_graph/widget_nodes.h"
#include "tests/game/foundation/event_graph/bus_probe.h"
#include "tests/support/world_test.h"

namespace {

// Collects what the widget nodes emit as whole argument arrays, so that tests can look at the
// elements after the event has returned.
class WidgetNodeTest : public skate::testing::WorldTest {
 protected:
  skate::testing::BusJournal journal;
  skate::testing::BusProbes probes{journal};

 public:
  std::vector<engine::ValueArray> received;
  // Public because the test bodies are derived classes and take its address as
  // &WidgetNodeTest::Keep, which C++ does not allow for a protected member.
  void Keep(int, const engine::ValueArray& args) { received.push_back(args); }
};

TEST_F(WidgetNodeTest, ButtonClickEmitsNullArgumentsOnTheNameAsSet) {
  engine::SceneObject& o = Make("PlayButton");
  engine::Button* button = o.AddComponent<engine::Button>();
  // The button exists before the node, which is added while the object is inactive so that its
  // fields are set before it is created.
  o.SetActive(false);
  auto* node = o.AddComponent<EN_ButtonOnClick>();
  node->eventName = "Trigger:";  // used exactly as set: the widget nodes take no key mode
  node->inputEventNames = {"ignored"};
  o.SetActive(true);
  EventManager::Subscribe("Trigger:", EventManager::Listener::Bind(this, &WidgetNodeTest::Keep));
  button->onClick.Invoke();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], nullptr);
  EXPECT_EQ(node->eventName, "Trigger:");
  // Nothing subscribed to the listed input, so the bus does not know the name.
  EXPECT_FALSE(EventManager::HasEvent("ignored"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[EN_ButtonOnClick] Button clicked!"));
  // Destroys the node alone; the object and its button stay alive for the second click.
  world().DestroyImmediate(node);
  button->onClick.Invoke();
  EXPECT_EQ(received.size(), 1u);  // unhooked at destruction
}

TEST_F(WidgetNodeTest, SliderChangeEmitsTheValueAsABoxedFloat) {
  engine::SceneObject& o = Make("Volume");
  engine::Slider* slider = o.AddComponent<engine::Slider>();
  o.SetActive(false);
  o.AddComponent<EN_SliderValueChanged>()->eventName = "VolumeChanged";
  o.SetActive(true);
  EventManager::Subscribe("VolumeChanged", EventManager::Listener::Bind(this, &WidgetNodeTest::Keep));
  // Setting the value raises the change event. 0.25 is exact in binary, so the value and the
  // logged text can be compared without a tolerance.
  slider->setValue(0.25f);
  ASSERT_EQ(received.size(), 1u);
  // The checks for null and size are fatal because the element is read next.
  ASSERT_NE(received[0], nullptr);
  ASSERT_EQ(received[0]->size(), 1u);
  EXPECT_EQ((*received[0])[0], engine::Value(0.25f));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[EN_SliderValueChanged] Slider changed: 0.25"));
}

TEST_F(WidgetNodeTest, MissingWidgetWarnsAndDoesNothingElse) {
  engine::SceneObject& o = Make("Bare");
  // The object is active, so the creation step runs and warns within this call.
  o.AddComponent<EN_ButtonOnClick>();
  o.AddComponent<EN_SliderValueChanged>();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[EN_ButtonOnClick] Không tìm thấy Button component!"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[EN_SliderValueChanged] Không tìm thấy Slider component!"));
  // Destruction must also work for nodes that never found their widget.
  world().DestroyImmediate(&o);  // nothing to unhook
}

}  // namespace
