#pragma once
// The end-of-race multiplier wheel: it spins over ×2, ×3 and ×4 segments, showing the coins-earned
// total times the segment it points at; the stop button stops it and the scene asks for a rewarded
// ad, whose reward hands the value shown to the coins-earned panel. A failed or skipped ad lets the
// wheel spin on. The wheel's animation reports each segment through its animator wrapper.

#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/presentation/animation/animator_wrapper.h"

namespace skate {

class roulette_controller : public engine::Behaviour {
  SKATE_TYPE(roulette_controller, engine::Behaviour)

 public:
  engine::WiredEvent<> onInit;
  engine::WiredEvent<int> onXXXClick;  // the rewarded value, for the coins-earned panel
  engine::WiredEvent<> onNothankClick;
  engine::Ref<engine::Text> txt_total;
  engine::Ref<AnimatorWrapper> roulette_Roulette_AnimatorWrapper;  // the wheel's
  engine::Ref<engine::Button> button;   // stops the wheel
  engine::Ref<engine::Button> nothank;
  engine::Ref<engine::Text> txt_nothank;
  int _init_value = 1;  // the amount to multiply
  int _xxx_value = 1;   // the amount the wheel points at
  int _value_x_1 = 2;   // the three multipliers
  int _value_x_2 = 3;
  int _value_x_3 = 4;

  void setInitValue(int value);
  void onX2();
  void onX3();
  void onX4();
  void OnXXXClick();
  void onXXXReward();
  void onXXXFailed();
  void onNoThanksClick();
  int getXXXValue() const { return _xxx_value; }

  static void Bind(engine::TypeBuilder<roulette_controller>& t);

 private:
  void Point(int multiplier);
  // Spinning: the wheel turns and both buttons take presses; stopped: neither does.
  void SetSpinning(bool on);
  void SetButtonsPressable(bool on);
};

}  // namespace skate
