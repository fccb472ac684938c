/*
 * Links one shop entry to the purchase manager. At start it hooks the button and either writes the
 * price at once or waits for the manager's ready event; a click looks the manager up again and
 * passes on the product and placement. Listeners added at start are taken off when the entry is
 * destroyed.
 */
#include "game/services/iap_product_ui.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/service_text.h"
#include "game/services/iap_manager.h"

namespace skate {
namespace {

void WarnNoManager(const std::string& productId) {
  engine::Log::Warning("[IAPProductUI] No IAPManager: the shop entry of " +
                       engine::TextExcerpt(productId, engine::kMaxQuotedServiceText) + " shows no price and buys nothing");
}

}  // namespace

void IAPProductUI::OnStart() {
  IAPManager* iap = IAPManager::ins();
  if (!iap) {
    WarnNoManager(productId);
    return;
  }
  if (buyButton) buyButton->onClick.AddListener(this, &IAPProductUI::OnBuyClicked);
  if (iap->IsInitialized()) {
    SetPrice();
  } else {
    // Prices are empty until the store is ready. The manager is remembered because the listener
    // must come off that same object, even if ins() has changed by then.
    iap->OnStoreReady.AddListener(this, &IAPProductUI::SetPrice);
    readyFrom_ = iap;
  }
}

void IAPProductUI::OnDestroy() {
  if (engine::Button* button = buyButton.get()) button->onClick.RemoveListener(this, &IAPProductUI::OnBuyClicked);
  if (IAPManager* iap = readyFrom_.get()) iap->OnStoreReady.RemoveListener(this, &IAPProductUI::SetPrice);
  readyFrom_.reset();
}

void IAPProductUI::OnBuyClicked() {
  if (IAPManager* iap = IAPManager::ins())
    iap->BuyProduct(productId, placement);
  else
    WarnNoManager(productId);
}

void IAPProductUI::SetPrice() {
  IAPManager* iap = IAPManager::ins();
  if (!iap) return;
  const std::string price = iap->GetLocalizedPrice(productId);
  // An empty price leaves the label's existing text in place instead of blanking it.
  if (!price.empty() && priceText) priceText->setText(price);
}

void IAPProductUI::Bind(engine::TypeBuilder<IAPProductUI>& t) {
  t.Field("productId", &IAPProductUI::productId);
  t.Field("placement", &IAPProductUI::placement);
  t.Field("priceText", &IAPProductUI::priceText);
  t.Field("buyButton", &IAPProductUI::buyButton);
  t.Method("SetPrice", &IAPProductUI::SetPrice);
}

SKATE_REGISTER_TYPE(IAPProductUI)

}  // namespace skate
