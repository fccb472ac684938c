// Buttons, toggles, sliders and drop-downs driven by injected pointer input, and taps that canvas
// groups block or let through.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// An overlay that catches a tap and hands it to the first other element below it, the way a
// one-time hint over a control does.
class PassThroughOverlay : public Behaviour, public IPointerClickHandler {
  SKATE_TYPE(PassThroughOverlay, Behaviour)
 public:
  int caught = 0;
  std::vector<std::string> seen;
  void OnPointerClick(PointerEventData& data) override {
    ++caught;
    std::vector<RaycastResult> hits;
    EventSystem::current().RaycastAll(data, hits);
    for (const RaycastResult& r : hits) {
      seen.push_back(r.object->name());
      if (r.object.get() == &sceneObject()) continue;
      if (auto* b = r.object->GetComponent<Button>()) {
        b->onClick.Invoke();
        return;
      }
      if (ExecuteEvents::Execute(r.object.get(), data, &IPointerClickHandler::OnPointerClick)) return;
    }
  }
};

// A target of persistent listeners, as a scene would wire one.
class Counter : public Behaviour {
  SKATE_TYPE(Counter, Behaviour)
 public:
  int hits = 0;
  float last = 0;
  void Hit() { ++hits; }
  void Take(float v) { last = v; }
  static void Bind(TypeBuilder<Counter>& t) {
    t.Method("Hit", &Counter::Hit);
    t.Method("Take", &Counter::Take, {"value"});
  }
};

}  // namespace

SKATE_REGISTER_TYPE(PassThroughOverlay)
SKATE_REGISTER_TYPE(Counter)

namespace skate::testing {

class WidgetEventsTest : public UiTest {
 protected:
  Button& MakeButton(Vec2 centre = {500, 500}) {
    Button* b = Box("Button", centre, {200, 100}).AddComponent<Button>();
    b->onClick.AddListener([this] { ++clicks; });
    return *b;
  }
  int clicks = 0;
};

TEST_F(WidgetEventsTest, ButtonClicksOnlyForAPressAndReleaseOnItWhileInteractable) {
  struct Case {
    const char* what;
    std::function<void(Button&)> prepare;
    Vec2 down, up;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"tap inside", nullptr, {500, 500}, {520, 510}, 1},
      {"tap outside", nullptr, {700, 500}, {700, 500}, 0},
      {"pressed inside, released outside", nullptr, {500, 500}, {800, 800}, 0},
      {"pressed outside, released inside", nullptr, {800, 800}, {500, 500}, 0},
      {"not interactable", [](Button& b) { b.setInteractable(false); }, {500, 500}, {500, 500}, 0},
      {"group not interactable",
       [](Button& b) { b.sceneObject().parent()->AddComponent<CanvasGroup>()->setInteractable(false); },
       {500, 500}, {500, 500}, 0},
      {"switched off", [](Button& b) { b.setEnabled(false); }, {500, 500}, {500, 500}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // a fresh world per case
    SetUp();
    clicks = 0;
    Button& b = MakeButton();
    if (c.prepare) c.prepare(b);
    Input::MouseDown(c.down);
    Frames(1);
    Input::MouseUp(c.up);
    Frames(1);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(WidgetEventsTest, TouchTapClicksOnceAndAQuickTapIsNotLost) {
  MakeButton();
  // Down and up injected before one frame: the press lands in one frame, the release in the next.
  Input::TouchDown(3, {500, 500});
  Input::TouchUp(3, {500, 500});
  Frames(1);
  EXPECT_EQ(clicks, 0);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  Frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetEventsTest, BlockingGroupCatchesTheTapAndOneThatLetsRaysThroughDoesNot) {
  MakeButton();
  SceneObject& group = Panel("Overlay Group");
  CanvasGroup* cg = group.AddComponent<CanvasGroup>();
  Box("Overlay", {500, 500}, {400, 400}, &group);  // drawn after the button: on top of it

  Tap({500, 500});
  EXPECT_EQ(clicks, 0) << "the overlay's image takes the ray";

  cg->setBlocksRaycasts(false);
  Tap({500, 500});
  EXPECT_EQ(clicks, 1) << "the group lets the tap through to the button";

  // A faded group still blocks: alpha is only how it is drawn.
  cg->setBlocksRaycasts(true);
  cg->setAlpha(0);
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetEventsTest, ClickCaughtByABlockingOverlayIsPassedThroughToTheButtonBelow) {
  MakeButton();
  SceneObject& group = Panel("Hint Group");
  group.AddComponent<CanvasGroup>();
  SceneObject& overlay = Box("Hint", {500, 500}, {400, 400}, &group);
  auto* pass = overlay.AddComponent<PassThroughOverlay>();

  Tap({500, 500});
  EXPECT_EQ(pass->caught, 1);
  EXPECT_EQ(clicks, 1);
  // Nearest first: the overlay, then the button under it.
  ASSERT_GE(pass->seen.size(), 2u);
  EXPECT_EQ(pass->seen[0], "Hint");
  EXPECT_EQ(pass->seen[1], "Button");

  // With the overlay's ray catching switched off, taps reach the button directly.
  overlay.GetComponent<Image>()->setRaycastTarget(false);
  Tap({500, 500});
  EXPECT_EQ(pass->caught, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetEventsTest, ToggleFlipsOnEveryTapAndReportsEachChange) {
  SceneObject& o = Box("Toggle", {300, 300}, {100, 100});
  auto* toggle = o.AddComponent<Toggle>();
  auto* check = Box("Check", {50, 50}, {60, 60}, &o).GetComponent<Image>();
  check->setRaycastTarget(false);
  toggle->setGraphic(check);
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

  Tap({300, 300});
  Tap({310, 290});
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());

  toggle->SetIsOnWithoutNotify(false);
  toggle->setIsOn(false);  // no change, no event
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_FALSE(check->enabled());
}

TEST_F(WidgetEventsTest, SliderFollowsThePressAndTheDragAlongItsTrack) {
  // Track from x 400 to 600.
  SceneObject& o = Box("Slider", {500, 500}, {200, 40});
  auto* slider = o.AddComponent<Slider>();
  slider->setMaxValue(10);
  SceneObject& fillArea = Panel("Fill Area", &o);
  SceneObject& fill = Panel("Fill", &fillArea);
  slider->setFillRect(&RectTransform::Of(fill));
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  Input::MouseDown({450, 500});
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  EXPECT_FLOAT_EQ(RectTransform::Of(fill).anchorMax().x, 0.25f);
  Input::MouseMove({455, 502});  // sliders have no drag threshold: 5 pixels already move them
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 2.75f);
  Input::MouseMove({550, 510});
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  Input::MouseMove({900, 500});  // past the end
  Frames(1);
  Input::MouseUp({900, 500});
  Frames(1);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 2.75f, 7.5f, 10.0f}));

  slider->SetValueWithoutNotify(4);
  slider->setWholeNumbers(true);
  slider->setValue(6.4f);
  EXPECT_FLOAT_EQ(slider->value(), 6.0f);
  slider->setMaxValue(5);  // the range shrinks under the value
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 2.75f, 7.5f, 10.0f, 6.0f, 5.0f}));
}

TEST_F(WidgetEventsTest, DropdownOpensOnATapAndSelectsTheTappedOption) {
  SceneObject& o = Box("Dropdown", {500, 500}, {200, 40});
  auto* dd = o.AddComponent<Dropdown>();
  SceneObject& caption = Panel("Label", &o);
  auto* label = caption.AddComponent<Text>();
  label->setRaycastTarget(false);
  dd->setCaptionText(label);
  dd->AddOptions(std::vector<std::string>{"Sandbox", "Race", "Garage"});
  EXPECT_EQ(label->text(), "Sandbox");
  std::vector<int> chosen;
  dd->onValueChanged.AddListener([&](int i) { chosen.push_back(i); });

  Tap({500, 500});
  ASSERT_TRUE(dd->IsExpanded());
  ASSERT_NE(dd->listObject()->FindChild("Item 2: Garage"), nullptr);
  // The list hangs below the dropdown, 40 pixels a row: "Garage" is centred at y 380.
  Tap({500, 380});
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(label->text(), "Garage");
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(world().FindObject("Dropdown List"), nullptr);

  // A tap beside the open list only closes it; so does choosing the option already chosen.
  Tap({500, 500});
  Tap({900, 100});
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(world().FindObject("Blocker"), nullptr);
  Tap({500, 500});
  Tap({500, 380});
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(chosen, std::vector<int>{2});

  // While open, the list lies over the control below it.
  Button& under = MakeButton({500, 420});
  (void)under;
  Tap({500, 500});
  Tap({500, 420});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(chosen, (std::vector<int>{2, 1}));

  dd->ClearOptions();
  EXPECT_EQ(dd->value(), 0);
  EXPECT_EQ(label->text(), "");
  dd->setValue(3);  // no options: ignored
  EXPECT_EQ(dd->value(), 0);

  dd->AddOptions(std::vector<std::string>{"Again"});
  Tap({500, 500});
  EXPECT_TRUE(dd->IsExpanded());  // and left open as the world ends
}

TEST_F(WidgetEventsTest, CopiesOfWidgetsKeepTheirSettingsAndWiredListeners) {
  auto* counter = Make("Counter").AddComponent<Counter>();
  SceneObject& panel = Panel("Settings");
  SceneObject& button = Box("Button", {200, 200}, {100, 100}, &panel);
  button.AddComponent<Button>()->onClick.AddPersistentListener(counter, "Hit");
  auto* slider = Box("Volume", {600, 200}, {200, 40}, &panel).AddComponent<Slider>();
  slider->setMaxValue(10);
  slider->setWholeNumbers(true);
  slider->setValue(7);
  slider->onValueChanged.AddPersistentListener(counter, "Take");
  auto* dd = Box("Level", {400, 600}, {200, 40}, &panel).AddComponent<Dropdown>();
  dd->AddOptions(std::vector<std::string>{"Level 1", "Level 2"});
  dd->SetValueWithoutNotify(1);

  SceneObject& copy = world().Instantiate(panel, canvas);
  panel.SetActive(false);
  Tap({200, 200});
  EXPECT_EQ(counter->hits, 1) << "the copy's button calls the wired method";
  auto* slider2 = copy.Find("Volume")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider2->value(), 7);
  EXPECT_FLOAT_EQ(slider2->maxValue(), 10);
  slider2->setValue(3.4f);
  EXPECT_FLOAT_EQ(counter->last, 3);
  auto* dd2 = copy.Find("Level")->GetComponent<Dropdown>();
  ASSERT_EQ(dd2->options().size(), 2u);
  EXPECT_EQ(dd2->options()[1].text, "Level 2");
  EXPECT_EQ(dd2->value(), 1);
}

}  // namespace skate::testing
