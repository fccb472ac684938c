/*
 * Replies to each request with a failure at a later pump. Listener answers carry the token that
 * was current when they were queued, and ListenerOf drops them if that token has since been
 * replaced or withdrawn. A restore answers its own handler, so Unsubscribe does not stop it.
 */
#include "engine/services/offline/offline_purchase_store.h"

#include "engine/services/services.h"

namespace engine {

SubscriptionToken OfflinePurchaseStore::Initialize(StoreListener& listener, const std::vector<ProductDefinition>&) {
  listener_ = &listener;
  token_ = hub_.NextToken();
  hub_.answers().Add({}, Delivery::Pump, [this, token = token_] {
    if (StoreListener* l = ListenerOf(token))
      l->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, kNoStoreMessage);
  });
  return token_;
}

void OfflinePurchaseStore::Unsubscribe(SubscriptionToken token) {
  // Token 0 means no listener, and an old token must not remove a newer listener.
  if (token == 0 || token != token_) return;
  listener_ = nullptr;
  token_ = 0;
}

void OfflinePurchaseStore::InitiatePurchase(const std::string& productId) {
  hub_.answers().Add({}, Delivery::Pump, [this, token = token_, productId] {
    if (StoreListener* l = ListenerOf(token))
      l->OnPurchaseFailed(nullptr, PurchaseFailureDescription{productId, PurchaseFailureReason::PurchasingUnavailable,
                                                              kNoStoreMessage});
  });
}

void OfflinePurchaseStore::RestoreTransactions(RestoreHandler done) {
  if (!done) return;
  hub_.answers().Add({}, Delivery::Pump, [done = std::move(done)] { done(false, kNoStoreMessage); });
}

}  // namespace engine
