/*
 * Remembers a no-ads purchase in local storage and decides from it whether ads are allowed. The
 * instance held in ins_ subscribes to purchases on start and runs a routine that waits for the
 * store before allowing ads. A matching purchase stores the flag, forbids ads and hides the
 * banner.
 */
#include "game/services/no_ads_manager.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/storage/local_storage.h"
#include "engine/storage/storage_error.h"
#include "game/services/iap_manager.h"
#include "game/services/kept_service_object.h"
#include "game/services/max_instances.h"

namespace skate {

bool NoAdsManager::IsNoAds() { return engine::LocalStorage::GetInt(PREF_KEY, 0) == 1; }

void NoAdsManager::OnCreate() {
  BecomeKeptInstance(*this, ins_);
}

void NoAdsManager::OnStart() {
  // An instance other than the kept one must neither subscribe nor start a second wait.
  if (ins_.get() != this) return;
  if (IAPManager* iap = IAPManager::ins()) {
    iap->OnPurchaseSuccess.AddListener(this, &NoAdsManager::OnPurchaseSuccess);
    subscribedTo_ = iap;
  } else {
    engine::Log::Warning("[NoAdsManager] No IAPManager: a no-ads purchase is not heard of; ads are allowed after the "
                         "store timeout unless no-ads was bought before");
  }
  StartRoutine(WaitForRestoreThenAllowAds());
}

void NoAdsManager::OnDestroy() {
  // Goes through the remembered manager, so the listener is removed from the very object it was
  // added to.
  if (IAPManager* iap = subscribedTo_.get()) iap->OnPurchaseSuccess.RemoveListener(this, &NoAdsManager::OnPurchaseSuccess);
  subscribedTo_.reset();
  ReleaseInstance(*this, ins_);
}

engine::Routine NoAdsManager::WaitForRestoreThenAllowAds() {
  float waited = 0;
  auto storeReady = [] {
    const IAPManager* iap = IAPManager::ins();
    return iap && iap->IsInitialized();
  };
  // The manager is looked up anew each frame, so one that appears late still counts. Without one,
  // the timeout ends the wait.
  while (!storeReady() && waited < restoreTimeoutSeconds) {
    waited += world().time().deltaTime;
    co_await engine::NextFrame();
  }
  if (IsNoAds()) {
    ApplyNoAds();
    SetAdsAllowed(false);
    co_return;
  }
  // Two more frames leave time for a purchase announced just after the store is ready, hence the
  // second IsNoAds check.
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  if (!IsNoAds()) SetAdsAllowed(true);
}

void NoAdsManager::OnPurchaseSuccess(IAPResult result) {
  if (result.productId == noAdsProductId) ActivateNoAds();
}

void NoAdsManager::ActivateNoAds() {
  // Only storage is guarded; the calls after the block run even when saving fails.
  try {
    engine::LocalStorage::SetInt(PREF_KEY, 1);
    engine::LocalStorage::Flush();
  } catch (const engine::StorageError& e) {
    // Ads stay off for this run all the same; the store announces the purchase again next start.
    engine::Log::Error(std::string("[NoAdsManager] The no-ads purchase could not be stored: ") + e.what());
  }
  SetAdsAllowed(false);
  ApplyNoAds();
  engine::Log::Info("[NoAdsManager] No Ads activated.");
}

void NoAdsManager::ApplyNoAds() {
  if (MaxInstances* ads = MaxInstances::Ins()) ads->HideBaner();
}

void NoAdsManager::Bind(engine::TypeBuilder<NoAdsManager>& t) {
  t.Field("noAdsProductId", &NoAdsManager::noAdsProductId).Attr("InspectorName", engine::Value("Product ID remove ads"));
  t.Field("restoreTimeoutSeconds", &NoAdsManager::restoreTimeoutSeconds)
      .Tooltip("Thời gian tối đa đợi store restore (giây). Quá thời gian này sẽ show ads bình thường.");
  t.Method("ActivateNoAds", &NoAdsManager::ActivateNoAds);
}

SKATE_REGISTER_TYPE(NoAdsManager)

}  // namespace skate
