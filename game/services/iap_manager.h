#pragma once
// The game's one front to the in-app purchase store. At its first frame it registers the products
// listed on it and starts the store; it starts purchases for a product and a placement (the screen
// or offer that asked), processes what the store reports, bought or restored, and tells listeners
// through its editor-wired events. Each purchase step is reported to both analytics services.
//
// Placements: the buyer's ("shop" from a shop entry), "default" when a result has no pending
// placement, and "restore" for purchases the store reports while none is pending and for owned
// non-consumables found when the store starts (announced at every start, nothing tracked).
//
// Timing: the store's start is answered on the main thread, and OnStoreReady and the "restore"
// announcements of owned products are raised inside it. Processed and failed purchases may come on
// the store's own thread; their events are handed to the main-thread queue and heard a frame
// later. Every processed purchase is answered Complete at once, before its listeners grant it.
//
// Nothing is stored here: the entitlements live with their listeners (the no-ads flag). The
// analytics events go out from a release build outside the editor only; the purchase revenue
// reaches the second analytics service from every build.
//
// One instance, kept across scene loads; a later one destroys its own object.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/services/purchase_store.h"
#include "game/services/analytics_payload.h"
#include "game/services/iap_records.h"

namespace engine {
class Services;
}

namespace skate {

class IAPManager : public engine::Behaviour, public engine::StoreListener {
  SKATE_TYPE(IAPManager, engine::Behaviour)

 public:
  static IAPManager* ins() { return ins_.get(); }

  std::vector<IAPProductDef> products;           // registered with the store, in this order
  engine::WiredEvent<IAPResult> OnPurchaseSuccess;  // bought or restored
  engine::WiredEvent<IAPFailResult> OnPurchaseFailedEvent;
  engine::WiredEvent<> OnStoreReady;

  // The store has reported itself initialised (once; never back).
  bool IsInitialized() const { return isInitialized_; }

  // Starts a purchase: warns and does nothing before the store is ready or for a product that is
  // unknown or not for sale. A later buy before the store answers replaces the pending one.
  void BuyProduct(const std::string& productId, const std::string& placement);
  // The store's local price text; empty before initialisation, for an unknown product, or when the
  // store gives none.
  std::string GetLocalizedPrice(const std::string& productId);
  bool IsProductAvailable(const std::string& productId);
  // Asks the store to restore its transactions (where it can); the answer is only logged, the
  // restored purchases come as purchases without a pending buy ("restore").
  void RestorePurchases();

  // --- the store's listener (called by the store) ---
  void OnInitialized() override;
  void OnInitializeFailed(engine::InitializationFailureReason reason) override;
  void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) override;
  engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& purchased) override;
  // The product's id, or "unknown" without a product; the reason's name; the message (the line
  // and the result of the form without a description have none).
  void OnPurchaseFailed(const engine::Product* product, const engine::PurchaseFailureDescription& description) override;
  void OnPurchaseFailed(const engine::Product* product, engine::PurchaseFailureReason reason) override;

  static void Bind(engine::TypeBuilder<IAPManager>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:

  void InitializePurchasing();
  void CheckAlreadyPurchased();
  void PurchaseFailed(const engine::Product* product, const std::string& reason, const std::optional<std::string>& message);
  std::string PendingPlacementOrDefault() const { return _pendingPlacement.value_or("default"); }
  void ClearPending();

  // --- reports ---
  bool CanTrack();
  void TrackClickBuy(const std::string& productId, const std::string& placement);
  void TrackPurchaseSuccess(const std::string& productId, double price, const std::string& currency,
                            const std::string& transactionId, const std::string& placement);
  void TrackPurchaseFailed(const std::string& productId, const std::string& reason, const std::string& placement);
  // The event to the second analytics service, then a flush of its buffer; no log line.
  void ReportQuillon(const std::string& eventName, const AnalyticsMap& data);
  void LogQuillonIAPRevenue(const std::string& productId, double price, const std::string& currency);

  engine::Services& services();

  bool isInitialized_ = false;
  engine::SubscriptionToken storeSubscription_ = 0;
  std::optional<std::string> _pendingProductId;  // the product of the purchase under way
  std::optional<std::string> _pendingPlacement;

  static inline engine::Ref<IAPManager> ins_;
};

}  // namespace skate
