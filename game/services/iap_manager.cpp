/*
 * Carries a purchase from the request to the store's answer, the analytics and the listeners'
 * events. Starting registers the products and subscribes to the store; once the store reports
 * itself ready, buying notes the product and placement as a pending pair and hands the request
 * over. The answer, success or failure, takes its placement from that pair, queues the listeners'
 * event for the main thread and clears the pair. A success with nothing pending counts as a
 * restore and is not tracked. The pair must therefore be written before the store is asked and
 * cleared only after the result is built.
 */
#include "game/services/iap_manager.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/primary_analytics.h"
#include "engine/services/second_analytics.h"
#include "engine/services/service_text.h"
#include "engine/services/services.h"
#include "game/services/kept_service_object.h"
#include "game/services/nimbral_manager.h"

namespace skate {
namespace {

using engine::AnalyticsParameter;
using engine::Log;

// Ids, reasons and messages come from the store: quoted cut short.
std::string Quoted(std::string_view text) { return engine::TextExcerpt(text, engine::kMaxQuotedServiceText); }

// Turns a store enum into its reflected name, so log lines and failure events carry a word instead
// of a number.
template <class E>
std::string NameOf(E value) {
  return engine::TypeOf<E>()->EnumName(static_cast<int64_t>(value));
}

// fmt would print a bool in lower case; the log lines use the capitalised words.
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

}  // namespace

engine::Services& IAPManager::services() { return engine::Services::Of(world()); }

// --- creation and start ---

void IAPManager::OnCreate() {
  BecomeKeptInstance(*this, ins_);
}

void IAPManager::OnStart() {
  // A duplicate loses to the first instance in OnCreate; should it still be started, this test
  // keeps it from becoming a second listener to the same purchases.
  if (ins_.get() != this) return;
  InitializePurchasing();
}

void IAPManager::OnDestroy() {
  // Zero means never subscribed, as in a duplicate that did not get past OnStart.
  if (storeSubscription_) {
    services().store().Unsubscribe(storeSubscription_);
    storeSubscription_ = 0;
  }
  ReleaseInstance(*this, ins_);
}

void IAPManager::InitializePurchasing() {
  if (isInitialized_) return;
  std::vector<engine::ProductDefinition> definitions;
  // Rows with a blank id are left out and the rest keep their order: ids "a", "" and "b" register
  // a, then b.
  for (const IAPProductDef& p : products)
    if (!p.productId.empty()) definitions.push_back({p.productId, p.productType});
  storeSubscription_ = services().store().Initialize(*this, definitions);
  Log::Info("[IAPManager] Initializing store...");
}

void IAPManager::OnInitialized() {
  // Set before anything is raised, because listeners ask for prices and GetLocalizedPrice gives an
  // empty text while this is false. Owned products are announced before OnStoreReady, so its
  // listeners run when the entitlement listeners have already been told.
  isInitialized_ = true;
  Log::Info("[IAPManager] Store initialized OK.");
  CheckAlreadyPurchased();
  OnStoreReady.Invoke();
}

void IAPManager::CheckAlreadyPurchased() {
  for (const engine::Product& p : services().store().AllProducts()) {
    // Both conditions must hold: a consumable with a receipt is skipped, and so is a
    // non-consumable without one. Listeners hear the same product again at the next start, so
    // granting it must bear repetition.
    if (p.definition.type != engine::ProductType::NonConsumable || !p.hasReceipt) continue;
    Log::Info("[IAPManager] Already owned: " + Quoted(p.definition.id));
    IAPResult result;
    result.productId = p.definition.id;
    result.placement = "restore";
    result.price = p.metadata.localizedPrice;
    result.currency = p.metadata.isoCurrencyCode;
    result.transactionId = p.transactionId;
    OnPurchaseSuccess.Invoke(result);
  }
}

// isInitialized_ stays false, so BuyProduct goes on warning and the product queries return an
// empty text or false unless OnInitialized comes later.
void IAPManager::OnInitializeFailed(engine::InitializationFailureReason reason) {
  Log::Error(fmt::format("[IAPManager] Init failed: {0}", NameOf(reason)));
}

void IAPManager::OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) {
  Log::Error(fmt::format("[IAPManager] Init failed: {0} – {1}", NameOf(reason), Quoted(message)));
}

// --- buying ---

void IAPManager::BuyProduct(const std::string& productId, const std::string& placement) {
  if (!isInitialized_) {
    Log::Warning("[IAPManager] Store chưa init xong.");
    return;
  }
  std::optional<engine::Product> product = services().store().FindProduct(productId);
  if (!product || !product->availableToPurchase) {
    Log::Warning("[IAPManager] Sản phẩm không tồn tại hoặc không thể mua: " + Quoted(productId));
    return;
  }
  // Recorded before InitiatePurchase, because ProcessPurchase and PurchaseFailed read the pair. If
  // it were written afterwards, an answer arriving during the call would pass for a restore and
  // its sale would go unreported.
  _pendingProductId = productId;
  _pendingPlacement = placement;
  TrackClickBuy(productId, placement);
  services().store().InitiatePurchase(productId);
  Log::Info("[IAPManager] InitiatePurchase: " + Quoted(productId));
}

std::string IAPManager::GetLocalizedPrice(const std::string& productId) {
  if (!isInitialized_) return {};
  std::optional<engine::Product> product = services().store().FindProduct(productId);
  return product ? product->metadata.localizedPriceString : std::string();
}

bool IAPManager::IsProductAvailable(const std::string& productId) {
  if (!isInitialized_) return false;
  std::optional<engine::Product> product = services().store().FindProduct(productId);
  return product && product->availableToPurchase;
}

void IAPManager::RestorePurchases() {
  if (!isInitialized_ || !services().store().SupportsRestore()) return;
  // The callback captures nothing, so it does not depend on this manager still existing when the
  // answer comes.
  services().store().RestoreTransactions([](bool result, const std::string& error) {
    Log::Info(fmt::format("[IAPManager] RestoreTransactions (Android): {0}, error: {1}", TrueFalse(result),
                          Quoted(error)));
  });
}

// --- the store's answers ---

engine::PurchaseProcessingResult IAPManager::ProcessPurchase(const engine::Product& purchased) {
  const std::string& id = purchased.definition.id;
  const double price = purchased.metadata.localizedPrice;
  const std::string& currency = purchased.metadata.isoCurrencyCode;
  const std::string& transactionId = purchased.transactionId;
  // Which product is pending is not compared with the one the store reports.
  const bool restore = !_pendingProductId || _pendingProductId->empty();
  Log::Info(fmt::format("[IAPManager] ProcessPurchase: {0} | restore={1}", Quoted(id), TrueFalse(restore)));
  // With "gems" pending from "shop", restore is false: the sale and its revenue are reported and
  // the result says "shop". With nothing pending, both reports are skipped and the result says
  // "restore".
  if (!restore) {
    TrackPurchaseSuccess(id, price, currency, transactionId, PendingPlacementOrDefault());
    LogQuillonIAPRevenue(id, price, currency);
  }
  IAPResult result;
  result.productId = id;
  result.placement = restore ? "restore" : PendingPlacementOrDefault();
  result.price = price;
  result.currency = currency;
  result.transactionId = transactionId;
  // The lambda holds its own copy of result, as the references above point into the store's
  // product and the event may be raised after this call has returned.
  services().mainThread().Enqueue(handle(), [this, result] { OnPurchaseSuccess.Invoke(result); });
  // Comes after the last use of the placement. Another purchase reported without a new buy then
  // counts as a restore.
  ClearPending();
  return engine::PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const engine::Product* product, const engine::PurchaseFailureDescription& description) {
  PurchaseFailed(product, NameOf(description.reason), description.message);
}

void IAPManager::OnPurchaseFailed(const engine::Product* product, engine::PurchaseFailureReason reason) {
  PurchaseFailed(product, NameOf(reason), std::nullopt);
}

// Both failure callbacks end here. An absent message drops the last part of the log line, while an
// empty one still adds the separator; listeners get an empty text in either case.
void IAPManager::PurchaseFailed(const engine::Product* product, const std::string& reason,
                                const std::optional<std::string>& message) {
  const std::string id = product && !product->definition.id.empty() ? product->definition.id : "unknown";
  std::string line = "[IAPManager] Purchase FAILED: " + Quoted(id) + " | " + reason;
  if (message) line += " | " + Quoted(*message);
  Log::Warning(line);
  // Read before ClearPending. A failure with no buy under way gets "default", never "restore".
  const std::string placement = PendingPlacementOrDefault();
  TrackPurchaseFailed(id, reason, placement);
  IAPFailResult result;
  result.productId = id;
  result.placement = placement;
  result.reason = reason;
  result.message = message.value_or("");
  services().mainThread().Enqueue(handle(), [this, result] { OnPurchaseFailedEvent.Invoke(result); });
  ClearPending();
}

// The two fields are set together in BuyProduct and reset together here; clearing just one would
// pair a later answer with the wrong placement or mistake it for a restore.
void IAPManager::ClearPending() {
  _pendingProductId.reset();
  _pendingPlacement.reset();
}

// --- reports ---

bool IAPManager::CanTrack() {
  engine::BuildFlags& build = services().build();
  // Either flag alone silences the events, so a run in the editor sends none whatever its build
  // type.
  return !build.IsDevelopmentBuild() && !build.IsEditor();
}

void IAPManager::ReportQuillon(const std::string& eventName, const AnalyticsMap& data) {
  engine::SecondAnalytics& second = services().secondAnalytics();
  // The JSON keeps the order in which the caller lists the entries, so a failure reads product_id,
  // placement, reason.
  second.ReportEvent(eventName, AnalyticsJson(data));
  second.SendEventsBuffer();
}

void IAPManager::TrackClickBuy(const std::string& productId, const std::string& placement) {
  if (!CanTrack()) return;
  services().analytics().LogEvent(
      "iap_click_buy", {AnalyticsParameter::Text("product_id", productId), AnalyticsParameter::Text("placement", placement)});
  ReportQuillon("iap_click_buy", {{"product_id", productId}, {"placement", placement}});
  // The Nimbral manager is optional: without an instance the other two services still get the
  // click.
  if (NimbralManager* nimbral = NimbralManager::ins()) nimbral->IAPClickBuy(placement, productId, false);
}

void IAPManager::TrackPurchaseSuccess(const std::string& productId, double price, const std::string& currency,
                                      const std::string& transactionId, const std::string& placement) {
  if (!CanTrack()) return;
  engine::PrimaryAnalytics& analytics = services().analytics();
  // One sale makes two events in the first service: "purchase" names the product item_id and the
  // amount value, while "iap_success" calls them product_id and price. The second service gets
  // only "iap_success".
  analytics.LogEvent("purchase", {AnalyticsParameter::Text("transaction_id", transactionId),
                                  AnalyticsParameter::Text("item_id", productId),
                                  AnalyticsParameter::Floating("value", price),
                                  AnalyticsParameter::Text("currency", currency)});
  analytics.LogEvent("iap_success", {AnalyticsParameter::Text("product_id", productId),
                                     AnalyticsParameter::Text("placement", placement),
                                     AnalyticsParameter::Floating("price", price),
                                     AnalyticsParameter::Text("currency", currency),
                                     AnalyticsParameter::Text("transaction_id", transactionId)});
  // The price is passed as a double, so a whole amount keeps its fraction in the JSON: 2 is
  // written 2.0.
  ReportQuillon("iap_success", {{"product_id", productId},
                                {"placement", placement},
                                {"price", price},
                                {"currency", currency},
                                {"transaction_id", transactionId}});
  if (NimbralManager* nimbral = NimbralManager::ins()) nimbral->IAPSuccess(placement, productId, "", false);
}

// Goes to the two analytics services only; unlike clicks and successes, a failure is not passed to
// the Nimbral manager.
void IAPManager::TrackPurchaseFailed(const std::string& productId, const std::string& reason,
                                     const std::string& placement) {
  if (!CanTrack()) return;
  services().analytics().LogEvent("iap_failed", {AnalyticsParameter::Text("product_id", productId),
                                                 AnalyticsParameter::Text("placement", placement),
                                                 AnalyticsParameter::Text("reason", reason)});
  ReportQuillon("iap_failed", {{"product_id", productId}, {"placement", placement}, {"reason", reason}});
}

// Does not ask CanTrack, unlike the Track methods. Exceptions end here, so a price that cannot be
// converted costs only the revenue report: ProcessPurchase still queues its event and answers
// Complete.
void IAPManager::LogQuillonIAPRevenue(const std::string& productId, double price, const std::string& currency) {
  try {
    engine::SecondAnalyticsRevenue revenue;
    // Converted before anything is sent, so a throw leaves no partial report. A price of 1.99
    // becomes 1990000 micro-units.
    revenue.priceMicros = PurchaseMicros(price);
    revenue.currency = currency;
    revenue.productId = productId;
    revenue.quantity = 1;
    engine::SecondAnalytics& second = services().secondAnalytics();
    second.ReportRevenue(revenue);
    second.SendEventsBuffer();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[IAPManager] Quillon Revenue error: {0}", Quoted(e.what())));
  }
}

// The quoted names are plain strings and do not follow a renamed member, so data or wiring that
// uses them has to be changed along with them. The pending pair is not registered.
void IAPManager::Bind(engine::TypeBuilder<IAPManager>& t) {
  using M = IAPManager;
  t.Field("products", &M::products).Tooltip("Danh sách sản phẩm IAP. ProductId phải khớp với Google Play / App Store.");
  t.Field("OnPurchaseSuccess", &M::OnPurchaseSuccess).Tooltip("Gọi khi mua thành công. Truyền vào IAPResult.");
  t.Field("OnPurchaseFailedEvent", &M::OnPurchaseFailedEvent).Tooltip("Gọi khi mua thất bại. Truyền vào IAPFailResult.");
  t.Field("OnStoreReady", &M::OnStoreReady).Tooltip("Gọi khi store khởi tạo xong.");
  t.Property("IsInitialized", &M::IsInitialized);
  t.Method("BuyProduct", &M::BuyProduct, {"productId", "placement"});
  t.Method("GetLocalizedPrice", &M::GetLocalizedPrice, {"productId"});
  t.Method("IsProductAvailable", &M::IsProductAvailable, {"productId"});
  t.Method("RestorePurchases", &M::RestorePurchases);
}

SKATE_REGISTER_TYPE(IAPManager)

}  // namespace skate
