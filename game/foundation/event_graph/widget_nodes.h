#pragma once
// Two hand-written nodes that turn a widget on their own scene object into bus emissions. They take
// over the node's creation and destruction steps entirely: their eventName is used exactly as set and
// they listen to nothing.

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/foundation/event_graph/mono_event_node.h"

// Emits with null arguments each time the button on its object is clicked.
class EN_ButtonOnClick : public MonoEventNode {
  SKATE_TYPE(EN_ButtonOnClick, MonoEventNode)

 public:
  static void Bind(engine::TypeBuilder<EN_ButtonOnClick>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnClicked();
  engine::Ref<engine::Button> button;
};

// Emits [value as a boxed float] each time the slider on its object changes.
class EN_SliderValueChanged : public MonoEventNode {
  SKATE_TYPE(EN_SliderValueChanged, MonoEventNode)

 public:
  static void Bind(engine::TypeBuilder<EN_SliderValueChanged>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnValueChanged(float value);
  engine::Ref<engine::Slider> slider;
};
