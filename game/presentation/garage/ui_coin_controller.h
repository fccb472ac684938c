#pragma once
// The garage's coin display: pulls the coin count from the race data center at its first frame
// (onRequestUpdateCoin with itself and "coin", answered in the same call) and shows every count the
// data center pushes afterwards.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/text.h"

namespace skate {

class ui_coin_controller : public engine::Behaviour {
  SKATE_TYPE(ui_coin_controller, engine::Behaviour)

 public:
  int coin = 0;  // the count shown
  engine::Ref<engine::Text> txt_coin;
  engine::Callback<engine::Component*, std::string> onRequestUpdateCoin;

  void RequestUpdateCoin();
  // Shows `coin`; a display without its label says so.
  void UpdateCoin();
  // The data center's push: stores and shows the count.
  void UpdateCoin(int newCoin);

  static void Bind(engine::TypeBuilder<ui_coin_controller>& t);

 protected:
  void OnStart() override;
};

}  // namespace skate
