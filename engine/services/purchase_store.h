#pragma once
// The in-app purchase store: a product catalogue, purchases and restores. The purchase manager
// (IAPManager) is its one caller:
//
//   at its first frame    Initialize(listener, its products with their types, in list order)
//   price labels          FindProduct(id): metadata.localizedPriceString, availableToPurchase
//   buying                FindProduct(id), then InitiatePurchase(id)
//   after initialisation  AllProducts() in the store's order: owned non-consumables (hasReceipt)
//   restoring             SupportsRestore(), RestoreTransactions(done)
//
// The listener hears OnInitialized or OnInitializeFailed once, at the service pump on the main
// thread. ProcessPurchase comes for every purchase the store reports: bought through
// InitiatePurchase, left unfinished by an earlier run (after OnInitialized) or restored; and
// OnPurchaseFailed for every failed one. Those two may arrive on the store's own thread: hand their
// work to the main thread (MainThreadQueue). A purchase answered Complete is finished with the store;
// Pending leaves it unfinished, to be reported again at the next start.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/type_macros.h"
#include "engine/services/subscription_list.h"

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };
SKATE_DECLARE_ENUM(ProductType)

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
SKATE_DECLARE_ENUM(InitializationFailureReason)

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
SKATE_DECLARE_ENUM(PurchaseFailureReason)

enum class PurchaseProcessingResult { Complete, Pending };
SKATE_DECLARE_ENUM(PurchaseProcessingResult)

struct ProductDefinition {
  std::string id;  // the product id in the stores
  ProductType type = ProductType::NonConsumable;
};

struct ProductMetadata {
  double localizedPrice = 0;         // the local price as a decimal amount
  std::string localizedPriceString;  // the price as the store shows it ("0,99 €")
  std::string isoCurrencyCode;
};

struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = false;
  bool hasReceipt = false;     // owned (a non-consumable bought earlier, or the purchase just made)
  std::string transactionId;   // of the receipt, empty without one
};

struct PurchaseFailureDescription {
  std::string productId;
  PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
  std::string message;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;

  virtual void OnInitialized() = 0;
  // The store calls one of the two: with its message when it has one.
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& purchased) = 0;
  // The store calls one of the two: with a description when it has one. `product` is nullptr when
  // the store knows no product for the failure.
  virtual void OnPurchaseFailed(const Product* product, const PurchaseFailureDescription& description) = 0;
  virtual void OnPurchaseFailed(const Product* product, PurchaseFailureReason reason) = 0;
};

class PurchaseStore {
 public:
  using RestoreHandler = std::function<void(bool result, const std::string& error)>;

  virtual ~PurchaseStore() = default;

  // Starts the store with the listener (kept until Unsubscribe) and the products to register.
  virtual SubscriptionToken Initialize(StoreListener& listener, const std::vector<ProductDefinition>& products) = 0;
  virtual void Unsubscribe(SubscriptionToken token) = 0;

  // Nothing before initialisation or for a product the store does not know.
  virtual std::optional<Product> FindProduct(const std::string& productId) = 0;
  // Every product the store knows, in its order; empty before initialisation.
  virtual std::vector<Product> AllProducts() = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;

  // Whether the store offers restoring (the Google Play extension). RestoreTransactions reports the
  // restored purchases through ProcessPurchase, then calls `done`.
  virtual bool SupportsRestore() = 0;
  virtual void RestoreTransactions(RestoreHandler done) = 0;
};

}  // namespace engine
