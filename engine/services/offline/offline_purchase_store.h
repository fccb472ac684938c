/*
 * Refuses purchases and restores, and lists no products. One listener is held at a time, by plain
 * pointer, so it must be unsubscribed before it is destroyed.
 */
#pragma once
// A device without a store: initialisation fails (purchasing unavailable), so nothing can be bought
// or restored.

#include "engine/services/purchase_store.h"

namespace engine {

class Services;

class OfflinePurchaseStore : public PurchaseStore {
 public:
  explicit OfflinePurchaseStore(Services& hub) : hub_(hub) {}

  SubscriptionToken Initialize(StoreListener& listener, const std::vector<ProductDefinition>& products) override;
  void Unsubscribe(SubscriptionToken token) override;
  std::optional<Product> FindProduct(const std::string&) override { return std::nullopt; }
  std::vector<Product> AllProducts() override { return {}; }
  void InitiatePurchase(const std::string& productId) override;
  bool SupportsRestore() override { return false; }
  void RestoreTransactions(RestoreHandler done) override;

  static constexpr const char* kNoStoreMessage = "No store on this device";

 private:
  // An answer queued under token 5 finds no listener once token_ is 6 or 0.
  StoreListener* ListenerOf(SubscriptionToken token) const { return token == token_ ? listener_ : nullptr; }

  Services& hub_;
  StoreListener* listener_ = nullptr;
  // Stays 0 while no listener is registered.
  SubscriptionToken token_ = 0;
};

}  // namespace engine
