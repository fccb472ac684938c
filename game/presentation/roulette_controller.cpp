/*
 * Keeps a base amount and its current multiple, and ties the wheel's animation speed to whether
 * the buttons take presses. setInitValue stores the base and starts the spin; onX2, onX3 and onX4
 * recompute the multiple and its text; OnXXXClick freezes the wheel and the buttons. From there
 * onXXXReward hands out the multiple last computed, or onXXXFailed resumes the spin.
 */
#include "game/presentation/roulette_controller.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

const engine::Color kPressableText(1, 1, 1, 1);
const engine::Color kUnpressableText(0.5f, 0.5f, 0.5f, 1);

// The product of two ints fits in 64 bits, so it is formed there and then clamped: 1,500,000,000
// times 2 gives 2,147,483,647 instead of overflowing.
int MultiplySaturated(int a, int b) {
  int64_t r = static_cast<int64_t>(a) * b;
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace

void roulette_controller::setInitValue(int value) {
  _init_value = value;
  // The wheel is started before onInit is raised, so its listeners find the buttons already
  // enabled.
  SetSpinning(true);
  onInit.Invoke();
}

// The factors come from the fields, not from the method names: changing _value_x_1 changes what
// onX2 applies.
void roulette_controller::onX2() { Point(_value_x_1); }
void roulette_controller::onX3() { Point(_value_x_2); }
void roulette_controller::onX4() { Point(_value_x_3); }

void roulette_controller::Point(int multiplier) {
  // Computed from the base and not from the previous result, so passing segments do not compound:
  // a base of 100 shows 200, 300 or 400.
  _xxx_value = MultiplySaturated(_init_value, multiplier);
  if (txt_total) txt_total->setText(std::to_string(_xxx_value));
}

void roulette_controller::OnXXXClick() { SetSpinning(false); }

// Reads the value left by the last segment report; the stopped wheel keeps it equal to the total
// on screen.
void roulette_controller::onXXXReward() { onXXXClick.Invoke(_xxx_value); }

void roulette_controller::onXXXFailed() { SetSpinning(true); }

void roulette_controller::onNoThanksClick() {
  onNothankClick.Invoke();
  // Disabled after the listeners have run, so this state wins over one a listener sets. The
  // wheel's speed is left alone.
  SetButtonsPressable(false);
}

void roulette_controller::SetSpinning(bool on) {
  // Speed 0 pauses the animation where it is, so going back to 1 carries on from the same
  // position.
  if (AnimatorWrapper* wheel = roulette_Roulette_AnimatorWrapper.get())
    if (engine::Animator* a = wheel->animator.get()) a->speed = on ? 1.0f : 0.0f;
  SetButtonsPressable(on);
}

void roulette_controller::SetButtonsPressable(bool on) {
  if (button) button->setInteractable(on);
  if (nothank) nothank->setInteractable(on);
  if (txt_nothank) txt_nothank->setColor(on ? kPressableText : kUnpressableText);
}

void roulette_controller::Bind(engine::TypeBuilder<roulette_controller>& t) {
  t.Field("onInit", &roulette_controller::onInit);
  t.Field("onXXXClick", &roulette_controller::onXXXClick);
  t.Field("onNothankClick", &roulette_controller::onNothankClick);
  t.Field("txt_total", &roulette_controller::txt_total);
  t.Field("roulette_Roulette_AnimatorWrapper", &roulette_controller::roulette_Roulette_AnimatorWrapper);
  t.Field("button", &roulette_controller::button);
  t.Field("nothank", &roulette_controller::nothank);
  t.Field("txt_nothank", &roulette_controller::txt_nothank);
  t.Field("_init_value", &roulette_controller::_init_value);
  t.Field("_xxx_value", &roulette_controller::_xxx_value);
  t.Field("_value_x_1", &roulette_controller::_value_x_1);
  t.Field("_value_x_2", &roulette_controller::_value_x_2);
  t.Field("_value_x_3", &roulette_controller::_value_x_3);
  t.Method("setInitValue", &roulette_controller::setInitValue, {"value"});
  t.Method("onX2", &roulette_controller::onX2);
  t.Method("onX3", &roulette_controller::onX3);
  t.Method("onX4", &roulette_controller::onX4);
  t.Method("OnXXXClick", &roulette_controller::OnXXXClick);
  t.Method("onXXXReward", &roulette_controller::onXXXReward);
  t.Method("onXXXFailed", &roulette_controller::onXXXFailed);
  t.Method("onNoThanksClick", &roulette_controller::onNoThanksClick);
  t.Method("getXXXValue", &roulette_controller::getXXXValue);
}

SKATE_REGISTER_TYPE(roulette_controller)

}  // namespace skate
