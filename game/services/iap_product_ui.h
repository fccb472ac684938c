#pragma once
// A shop entry: shows one product's local price and buys it, for its placement, when its button is
// pressed. The price is written at its first frame when the store is ready, or when the store
// becomes ready. It needs the purchase manager at its first frame: without one it warns and its
// label and button stay as they are.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace skate {

class IAPManager;

class IAPProductUI : public engine::Behaviour {
  SKATE_TYPE(IAPProductUI, engine::Behaviour)

 public:
  std::string productId;
  std::string placement = "shop";
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Button> buyButton;

  // Writes the product's local price into the label when the store gives one.
  void SetPrice();

  static void Bind(engine::TypeBuilder<IAPProductUI>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnBuyClicked();

  engine::Ref<IAPManager> readyFrom_;  // the purchase manager whose start it waits for
};

}  // namespace skate
