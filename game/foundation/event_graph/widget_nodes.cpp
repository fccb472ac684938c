/*
 * Forwards widget events to the event graph. On creation a node looks up the widget on its own
 * object and adds itself as a listener; the widget's callback then emits through the base
 * TriggerEvent, and destruction removes the listener. A node that finds no widget logs a warning
 * and stays silent.
 */
#include "game/foundation/event_graph/widget_nodes.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

void EN_ButtonOnClick::OnCreate() {
  button = GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Warning("[EN_ButtonOnClick] Không tìm thấy Button component!", this);
    return;
  }
  button->onClick.AddListener(this, &EN_ButtonOnClick::OnClicked);
}

void EN_ButtonOnClick::OnDestroy() {
  // The reference is empty when creation found no button, and then there is no listener to remove.
  if (button) button->onClick.RemoveListener(this, &EN_ButtonOnClick::OnClicked);
}

void EN_ButtonOnClick::OnClicked() {
  TriggerEvent(nullptr);
  engine::Log::Info("[EN_ButtonOnClick] Button clicked!", this);
}

void EN_ButtonOnClick::Bind(engine::TypeBuilder<EN_ButtonOnClick>& t) {
  t.Field("button", &EN_ButtonOnClick::button).Private();
}

void EN_SliderValueChanged::OnCreate() {
  slider = GetComponent<engine::Slider>();
  if (!slider) {
    engine::Log::Warning("[EN_SliderValueChanged] Không tìm thấy Slider component!", this);
    return;
  }
  slider->onValueChanged.AddListener(this, &EN_SliderValueChanged::OnValueChanged);
}

void EN_SliderValueChanged::OnDestroy() {
  if (slider) slider->onValueChanged.RemoveListener(this, &EN_SliderValueChanged::OnValueChanged);
}

void EN_SliderValueChanged::OnValueChanged(float value) {
  // A slider moved to 0.25 arrives at the listening nodes as a one-element array, read there with
  // (*args)[0].asFloat().
  TriggerEvent(engine::MakeArgs({engine::Value(value)}));
  engine::Log::Info(fmt::format("[EN_SliderValueChanged] Slider changed: {}", value), this);
}

void EN_SliderValueChanged::Bind(engine::TypeBuilder<EN_SliderValueChanged>& t) {
  t.Field("slider", &EN_SliderValueChanged::slider).Private();
}

SKATE_REGISTER_TYPE(EN_ButtonOnClick)
SKATE_REGISTER_TYPE(EN_SliderValueChanged)
