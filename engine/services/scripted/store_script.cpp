/*
 * Ties the fields of the scripted store to their reflection names and gives its two enums their
 * list of values. StoreScript is the root: it holds the start and restore answers itself and keeps
 * products, transactions and purchase outcomes as lists of the smaller records bound above it.
 */
#include "engine/services/scripted/store_script.h"

#include "engine/reflect/type_builder.h"

namespace engine {

// The values are listed a second time here, in the order of the enum class in the header, so a
// value added there needs adding here as well.
SKATE_DEFINE_ENUM(BuyOutcome, Purchased, Failed, Hang)
SKATE_DEFINE_ENUM(StoreStart, Initialized, Failed, Hang)

void StoreProductScript::Bind(TypeBuilder<StoreProductScript>& t) {
  t.Field("id", &StoreProductScript::id);
  t.Field("productType", &StoreProductScript::productType);
  t.Field("price", &StoreProductScript::price);
  t.Field("priceText", &StoreProductScript::priceText);
  t.Field("currency", &StoreProductScript::currency);
  t.Field("available", &StoreProductScript::available);
  t.Field("owned", &StoreProductScript::owned);
  t.Field("transactionId", &StoreProductScript::transactionId);
}

void TransactionScript::Bind(TypeBuilder<TransactionScript>& t) {
  t.Field("productId", &TransactionScript::productId);
  t.Field("transactionId", &TransactionScript::transactionId);
}

void BuyScript::Bind(TypeBuilder<BuyScript>& t) {
  t.Field("productId", &BuyScript::productId);
  t.Field("outcome", &BuyScript::outcome);
  t.Field("reason", &BuyScript::reason);
  t.Field("message", &BuyScript::message);
  t.Field("withDescription", &BuyScript::withDescription);
  t.Field("transactionId", &BuyScript::transactionId);
  t.Field("after", &BuyScript::after);
  t.Field("afterFrames", &BuyScript::afterFrames);
}

void StoreScript::Bind(TypeBuilder<StoreScript>& t) {
  t.Field("start", &StoreScript::start);
  t.Field("startFailure", &StoreScript::startFailure);
  t.Field("startMessage", &StoreScript::startMessage);
  t.Field("startAfter", &StoreScript::startAfter);
  t.Field("startAfterFrames", &StoreScript::startAfterFrames);
  t.Field("products", &StoreScript::products);
  // Uses the same TransactionScript record as restored: a product id with a transaction id.
  t.Field("unfinished", &StoreScript::unfinished);
  t.Field("buys", &StoreScript::buys);
  t.Field("restoreSupported", &StoreScript::restoreSupported);
  t.Field("restoreResult", &StoreScript::restoreResult);
  t.Field("restoreError", &StoreScript::restoreError);
  t.Field("restored", &StoreScript::restored);
  // A restore has a delay in seconds but no frame count, unlike the start and each purchase, which
  // have both.
  t.Field("restoreAfter", &StoreScript::restoreAfter);
}

SKATE_REGISTER_TYPE(StoreProductScript)
SKATE_REGISTER_TYPE(TransactionScript)
SKATE_REGISTER_TYPE(BuyScript)
SKATE_REGISTER_TYPE(StoreScript)

}  // namespace engine
