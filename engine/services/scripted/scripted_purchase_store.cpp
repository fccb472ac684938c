/*
 * Plays a purchase store from a script: it starts or fails to start, then answers purchases and
 * restores later through the context's schedule. Initialize stores the listener and a token, and
 * the queued start builds the product list that the other calls search. Each listener answer
 * carries the token it was queued under and looks the listener up on delivery, doing without the
 * callback when there is none. Successful purchases, unfinished ones and restored ones all end in
 * Process, failed ones in Fail.
 */
#include "engine/services/scripted/scripted_purchase_store.h"

#include <fmt/format.h>

#include "engine/services/scripted/scripted_context.h"

namespace engine {

// buysTaken_ takes its size from script_, so script_ has to be declared before it in the class;
// the two are indexed together in NextBuy.
ScriptedPurchaseStore::ScriptedPurchaseStore(ScriptedContext& context, StoreScript script)
    : ctx_(context), script_(std::move(script)), buysTaken_(script_.buys.size(), false) {
  ctx_.DeclareMethods(ServiceKind::Store, {"Initialize", "Unsubscribe", "FindProduct", "AllProducts",
                                           "InitiatePurchase", "SupportsRestore", "RestoreTransactions"});
}

SubscriptionToken ScriptedPurchaseStore::Initialize(StoreListener& listener,
                                                    const std::vector<ProductDefinition>& products) {
  std::string ids;
  // Products a and b become one text of id:type pairs parted by a comma; the first pair gets no
  // comma because ids is still empty.
  for (const ProductDefinition& d : products) ids += (ids.empty() ? "" : ",") + d.id + ":" + JournalText(d.type);
  ctx_.Enter(ServiceKind::Store, "Initialize", {{"products", ids}});
  // Only the address is kept, so the listener must stay alive until it is unsubscribed or
  // replaced.
  listener_ = &listener;
  token_ = ctx_.NextToken();
  const SubscriptionToken token = token_;
  std::optional<AnswerTiming> timing = ctx_.Timing(script_.startAfter, script_.startAfterFrames);
  // The token already exists here, so a caller whose store never answers can still unsubscribe.
  if (script_.start == StoreStart::Hang) return token;
  if (script_.start == StoreStart::Failed) {
    ctx_.Answer(ServiceKind::Store, "OnInitializeFailed",
                {{"reason", JournalText(script_.startFailure)}, {"message", script_.startMessage}}, timing, [this, token] {
                  StoreListener* l = ListenerOf(token);
                  if (!l) return;
                  if (script_.startMessage.empty())
                    l->OnInitializeFailed(script_.startFailure);
                  else
                    l->OnInitializeFailed(script_.startFailure, script_.startMessage);
                });
    return token;
  }
  // The definitions are captured by copy, since the caller's vector may be gone when the start is
  // delivered.
  ctx_.Answer(ServiceKind::Store, "OnInitialized", {}, timing, [this, token, products] {
    // Clearing first keeps a second start from listing the products twice.
    products_.clear();
    for (const ProductDefinition& d : products) {
      Product p;
      p.definition = d;
      // The loop does not stop at a match, so the last script entry with this id wins. A product
      // without an entry is still listed, with the defaults of Product.
      for (const StoreProductScript& s : script_.products)
        if (s.id == d.id) {
          p.metadata = {s.price, s.priceText, s.currency};
          p.availableToPurchase = s.available;
          p.hasReceipt = s.owned;
          p.transactionId = s.owned ? s.transactionId : "";
        }
      products_.push_back(std::move(p));
    }
    // Set before the listener is told, so that it can look up or buy products from inside
    // OnInitialized.
    initialized_ = true;
    if (StoreListener* l = ListenerOf(token)) l->OnInitialized();
    // Purchases an earlier run left unfinished come right after the start.
    for (const TransactionScript& t : script_.unfinished)
      ctx_.Answer(ServiceKind::Store, "ProcessPurchase", {{"productId", t.productId}, {"transactionId", t.transactionId}},
                  ctx_.Timing(0), [this, token, t] { Process(token, t.productId, t.transactionId); });
  });
  return token;
}

void ScriptedPurchaseStore::Unsubscribe(SubscriptionToken token) {
  ctx_.Enter(ServiceKind::Store, "Unsubscribe", {{"token", JournalText(static_cast<int64_t>(token))}});
  // Zero or a token that is no longer current changes nothing, so an old holder cannot remove a
  // newer listener; the call is journaled all the same.
  if (token == 0 || token != token_) return;
  listener_ = nullptr;
  token_ = 0;
}

// The pointer leads into products_ and dies when a start rebuilds the list, so it must not be kept
// across answers.
Product* ScriptedPurchaseStore::Find(const std::string& productId) {
  for (Product& p : products_)
    if (p.definition.id == productId) return &p;
  return nullptr;
}

std::optional<Product> ScriptedPurchaseStore::FindProduct(const std::string& productId) {
  ctx_.Enter(ServiceKind::Store, "FindProduct", {{"productId", productId}});
  Product* p = initialized_ ? Find(productId) : nullptr;
  if (!p) return std::nullopt;
  return *p;
}

std::vector<Product> ScriptedPurchaseStore::AllProducts() {
  ctx_.Enter(ServiceKind::Store, "AllProducts");
  return initialized_ ? products_ : std::vector<Product>{};
}

// Takes the first unused entry that names this product or names none, and uses it up. With entries
// for a, for no product and for a, buying b takes the second, then buying a takes the first and
// next the third; after that the result is null.
const BuyScript* ScriptedPurchaseStore::NextBuy(const std::string& productId) {
  for (size_t i = 0; i < script_.buys.size(); ++i)
    if (!buysTaken_[i] && (script_.buys[i].productId.empty() || script_.buys[i].productId == productId)) {
      buysTaken_[i] = true;
      return &script_.buys[i];
    }
  return nullptr;
}

void ScriptedPurchaseStore::Process(SubscriptionToken token, const std::string& productId,
                                    const std::string& transactionId) {
  StoreListener* l = ListenerOf(token);
  Product* p = Find(productId);
  // Returns with nothing changed and no "PurchaseProcessed" note, although Answer has already
  // journaled "ProcessPurchase".
  if (!l || !p) return;
  // A consumable gets no receipt, so it can be bought again without looking owned.
  if (p->definition.type != ProductType::Consumable) p->hasReceipt = true;
  p->transactionId = transactionId;
  // The listener gets a copy, which stays valid even if its own calls change products_.
  const Product purchased = *p;
  const PurchaseProcessingResult result = l->ProcessPurchase(purchased);
  // Written after the listener returns, so calls it makes meanwhile stand earlier in the journal.
  ctx_.Note(ServiceKind::Store, "PurchaseProcessed", {{"productId", productId}, {"result", JournalText(result)}});
  if (result == PurchaseProcessingResult::Pending) {
    TransactionScript unfinished;
    unfinished.productId = productId;
    unfinished.transactionId = transactionId;
    pending_.push_back(std::move(unfinished));
  }
}

void ScriptedPurchaseStore::Fail(const char* name, const std::string& productId, PurchaseFailureReason reason,
                                 const std::string& message, bool withDescription, std::optional<AnswerTiming> timing) {
  ctx_.Answer(ServiceKind::Store, name, {{"productId", productId}, {"reason", JournalText(reason)}, {"message", message}},
              timing, [this, token = token_, productId, reason, message, withDescription] {
                // Listener and product are looked up at delivery, not when the failure was queued.
                // An id missing from the list reaches the listener as a null product, with the id
                // itself only in the description.
                StoreListener* l = ListenerOf(token);
                if (!l) return;
                Product* known = Find(productId);
                std::optional<Product> product = known ? std::optional<Product>(*known) : std::nullopt;
                const Product* arg = product ? &*product : nullptr;
                if (withDescription)
                  l->OnPurchaseFailed(arg, PurchaseFailureDescription{productId, reason, message});
                else
                  l->OnPurchaseFailed(arg, reason);
              });
}

void ScriptedPurchaseStore::InitiatePurchase(const std::string& productId) {
  ctx_.Enter(ServiceKind::Store, "InitiatePurchase", {{"productId", productId}});
  if (!initialized_) {
    Fail("OnPurchaseFailed", productId, PurchaseFailureReason::PurchasingUnavailable, "The store is not initialised",
         true, ctx_.Timing(0));
    return;
  }
  // This check comes before NextBuy, so a refused attempt does not use up a scripted purchase.
  Product* p = Find(productId);
  if (!p || !p->availableToPurchase) {
    Fail("OnPurchaseFailed", productId, PurchaseFailureReason::ProductUnavailable, "The product is not for sale",
         true, ctx_.Timing(0));
    return;
  }
  const BuyScript* buy = NextBuy(productId);
  // Static, so that buy can point to it like an entry of the script; it decides every purchase the
  // script has no entry left for.
  static const BuyScript kGoesThrough;
  if (!buy) buy = &kGoesThrough;
  std::optional<AnswerTiming> timing = ctx_.Timing(buy->after, buy->afterFrames);
  switch (buy->outcome) {
    // The entry is already marked as used, so the next attempt moves on to the following one.
    case BuyOutcome::Hang: return;
    case BuyOutcome::Failed:
      Fail("OnPurchaseFailed", productId, buy->reason, buy->message, buy->withDescription, timing);
      return;
    case BuyOutcome::Purchased: {
      // With the counter at 4, buying coins gives "coins.T4" and the next generated id, for
      // whichever product, ends in T5. An id from the script leaves the counter alone.
      std::string transactionId =
          buy->transactionId.empty() ? fmt::format("{}.T{}", productId, nextTransaction_++) : buy->transactionId;
      ctx_.Answer(ServiceKind::Store, "ProcessPurchase", {{"productId", productId}, {"transactionId", transactionId}},
                  timing, [this, token = token_, productId, transactionId] { Process(token, productId, transactionId); });
      return;
    }
  }
}

bool ScriptedPurchaseStore::SupportsRestore() {
  ctx_.Enter(ServiceKind::Store, "SupportsRestore");
  return script_.restoreSupported;
}

void ScriptedPurchaseStore::RestoreTransactions(RestoreHandler done) {
  ctx_.Enter(ServiceKind::Store, "RestoreTransactions");
  const SubscriptionToken token = token_;
  for (const TransactionScript& t : script_.restored)
    ctx_.Answer(ServiceKind::Store, "ProcessPurchase", {{"productId", t.productId}, {"transactionId", t.transactionId}},
                ctx_.Timing(script_.restoreAfter), [this, token, t] { Process(token, t.productId, t.transactionId); });
  // Result and error are settled at the call, so a store that starts during the delay still
  // reports that it was not initialised. A negative restoreAfter holds back both the purchases and
  // the completion.
  const bool result = initialized_ && script_.restoreResult;
  const std::string error = initialized_ ? script_.restoreError : "The store is not initialised";
  ctx_.Answer(ServiceKind::Store, "RestoreCompleted", {{"result", JournalText(result)}, {"error", error}},
              ctx_.Timing(script_.restoreAfter), [done = std::move(done), result, error] {
                if (done) done(result, error);
              });
}

}  // namespace engine
