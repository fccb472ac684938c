#pragma once
// The plain records of the purchase manager: one row of its product list (edited in the scene), and
// what its success and failure events carry.

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/services/purchase_store.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

struct IAPProductDef : engine::Record {
  SKATE_TYPE(IAPProductDef, engine::Record)

  std::string productId;  // the product id in the stores
  engine::ProductType productType = engine::ProductType::NonConsumable;

  static void Bind(engine::TypeBuilder<IAPProductDef>& t);
};

struct IAPResult : engine::Record {
  SKATE_TYPE(IAPResult, engine::Record)

  std::string productId;
  std::string placement;      // the buyer's placement, "default" without one, "restore" for a restore
  double price = 0;           // the product's local price
  std::string currency;       // ISO currency code
  std::string transactionId;

  static void Bind(engine::TypeBuilder<IAPResult>& t);
};

struct IAPFailResult : engine::Record {
  SKATE_TYPE(IAPFailResult, engine::Record)

  std::string productId;  // "unknown" when the store names no product
  std::string placement;  // the buyer's placement, "default" without one
  std::string reason;     // the store's failure reason, "unknown" without a description
  std::string message;    // the store's message, empty without one

  static void Bind(engine::TypeBuilder<IAPFailResult>& t);
};

}  // namespace skate
