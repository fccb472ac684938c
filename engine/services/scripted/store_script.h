#pragma once
// How a scripted purchase store answers (the "store" section of a service scenario): its start, its
// catalogue (with what the player already owns), purchases an earlier run left unfinished (reported
// right after the start), the outcome of each purchase and of a restore. Times are seconds on the
// scenario's clock, counted from the call; a negative "after" never answers.

#include <string>
#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/services/purchase_store.h"

namespace engine {

template <class T>
class TypeBuilder;

struct StoreProductScript : Record {
  SKATE_TYPE(StoreProductScript, Record)

  std::string id;
  ProductType productType = ProductType::NonConsumable;
  double price = 0;          // the local price as a decimal amount
  std::string priceText;     // as the store shows it
  std::string currency = "USD";
  bool available = true;
  bool owned = false;        // bought in an earlier run: it has a receipt
  std::string transactionId; // of that receipt

  static void Bind(TypeBuilder<StoreProductScript>& t);
};

struct TransactionScript : Record {
  SKATE_TYPE(TransactionScript, Record)

  std::string productId;
  std::string transactionId;

  static void Bind(TypeBuilder<TransactionScript>& t);
};

enum class BuyOutcome { Purchased, Failed, Hang };
SKATE_DECLARE_ENUM(BuyOutcome)

// The outcome of the next purchase of `productId` (empty: of any product).
struct BuyScript : Record {
  SKATE_TYPE(BuyScript, Record)

  std::string productId;
  BuyOutcome outcome = BuyOutcome::Purchased;
  PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled;
  std::string message;
  bool withDescription = true;  // the failure comes with a description (reason and message)
  std::string transactionId;    // of a purchase; made up when empty
  float after = 0;
  int afterFrames = 1;

  static void Bind(TypeBuilder<BuyScript>& t);
};

enum class StoreStart { Initialized, Failed, Hang };
SKATE_DECLARE_ENUM(StoreStart)

struct StoreScript : Record {
  SKATE_TYPE(StoreScript, Record)

  StoreStart start = StoreStart::Initialized;
  InitializationFailureReason startFailure = InitializationFailureReason::PurchasingUnavailable;
  std::string startMessage;  // empty: the failure comes without a message
  float startAfter = 0;
  int startAfterFrames = 1;
  std::vector<StoreProductScript> products;
  std::vector<TransactionScript> unfinished;
  std::vector<BuyScript> buys;  // taken in order; without a match a purchase goes through
  bool restoreSupported = true;
  bool restoreResult = true;
  std::string restoreError;
  std::vector<TransactionScript> restored;
  float restoreAfter = 0;

  static void Bind(TypeBuilder<StoreScript>& t);
};

}  // namespace engine
