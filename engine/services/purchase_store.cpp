/*
 * Supplies the reflection definitions of the store's enums. Each list repeats the enumerators of
 * the header in the same order, so a change there belongs here too.
 */
#include "engine/services/purchase_store.h"

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(ProductType, Consumable, NonConsumable, Subscription)
SKATE_DEFINE_ENUM(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)
SKATE_DEFINE_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
                  SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)
SKATE_DEFINE_ENUM(PurchaseProcessingResult, Complete, Pending)

}  // namespace engine
