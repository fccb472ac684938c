/*
 * Registers the fields of the purchase records with the reflection system, under the names that
 * scene data and tools see.
 */
#include "game/services/iap_records.h"

#include "engine/reflect/type_builder.h"

namespace skate {

// These two fields make up an editable row; InitializePurchasing skips a row whose productId is
// empty.
void IAPProductDef::Bind(engine::TypeBuilder<IAPProductDef>& t) {
  t.Field("productId", &IAPProductDef::productId).Tooltip("Product ID trên Google Play / App Store");
  t.Field("productType", &IAPProductDef::productType);
}

void IAPResult::Bind(engine::TypeBuilder<IAPResult>& t) {
  t.Field("productId", &IAPResult::productId);
  t.Field("placement", &IAPResult::placement);
  t.Field("price", &IAPResult::price);
  t.Field("currency", &IAPResult::currency);
  t.Field("transactionId", &IAPResult::transactionId);
}

// Unlike a success, a failure carries no price, currency or transaction id.
void IAPFailResult::Bind(engine::TypeBuilder<IAPFailResult>& t) {
  t.Field("productId", &IAPFailResult::productId);
  t.Field("placement", &IAPFailResult::placement);
  t.Field("reason", &IAPFailResult::reason);
  t.Field("message", &IAPFailResult::message);
}

SKATE_REGISTER_TYPE(IAPProductDef)
SKATE_REGISTER_TYPE(IAPResult)
SKATE_REGISTER_TYPE(IAPFailResult)

}  // namespace skate
