#pragma once
// The purchase store as the scenario's "store" section says (store_script.h). The store knows the
// registered products, in their order: those of its catalogue with their prices and receipts, the
// others unavailable. A purchase of a non-consumable leaves it owned. A purchase the listener
// answers Pending stays unfinished (pendingTransactions()).

#include <optional>
#include <string>
#include <vector>

#include "engine/services/answer_schedule.h"
#include "engine/services/purchase_store.h"
#include "engine/services/scripted/store_script.h"

namespace engine {

class ScriptedContext;

class ScriptedPurchaseStore : public PurchaseStore {
 public:
  ScriptedPurchaseStore(ScriptedContext& context, StoreScript script);

  SubscriptionToken Initialize(StoreListener& listener, const std::vector<ProductDefinition>& products) override;
  void Unsubscribe(SubscriptionToken token) override;
  std::optional<Product> FindProduct(const std::string& productId) override;
  std::vector<Product> AllProducts() override;
  void InitiatePurchase(const std::string& productId) override;
  bool SupportsRestore() override;
  void RestoreTransactions(RestoreHandler done) override;

  bool isInitialized() const { return initialized_; }
  const std::vector<TransactionScript>& pendingTransactions() const { return pending_; }

 private:
  StoreListener* ListenerOf(SubscriptionToken token) const { return token != 0 && token == token_ ? listener_ : nullptr; }
  Product* Find(const std::string& productId);
  const BuyScript* NextBuy(const std::string& productId);
  // Reports a purchase of the product (bought now, unfinished or restored) to the listener.
  void Process(SubscriptionToken token, const std::string& productId, const std::string& transactionId);
  void Fail(const char* name, const std::string& productId, PurchaseFailureReason reason, const std::string& message,
            bool withDescription, std::optional<AnswerTiming> timing);

  ScriptedContext& ctx_;
  StoreScript script_;
  StoreListener* listener_ = nullptr;
  SubscriptionToken token_ = 0;
  bool initialized_ = false;
  std::vector<Product> products_;
  std::vector<bool> buysTaken_;
  std::vector<TransactionScript> pending_;
  int nextTransaction_ = 1;
};

}  // namespace engine
