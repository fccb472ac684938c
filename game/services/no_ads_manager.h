#pragma once
// The no-ads entitlement: the purchase kept in local storage ("no_ads_purchased" = 1, written once
// when bought and never cleared), when the game may start showing interstitials and the banner
// after launch, and taking the banner off the screen when no-ads is bought or found.
//
// Launch wait: from its first frame it holds ads back until the purchase store has initialised
// (whose start announces the products already owned, an earlier no-ads purchase among them) or
// until restoreTimeoutSeconds of frame time have passed; the wait adds up game time, so it stands
// still while the time scale is 0. Then, with no-ads found, it hides the banner and ads stay off;
// otherwise ads are allowed two frames later, unless no-ads was bought meanwhile. Rewarded ads read
// neither value.
//
// It listens to the purchase manager's successes, which must exist by its first frame; without one
// it warns and ads are allowed after the timeout, unless no-ads was bought in an earlier run.
//
// One instance, kept across scene loads; a later one destroys its own object.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "game/services/iap_records.h"

namespace skate {

class IAPManager;

class NoAdsManager : public engine::Behaviour {
  SKATE_TYPE(NoAdsManager, engine::Behaviour)

 public:
  std::string noAdsProductId = "com.game.noads";  // the store product of the no-ads purchase
  float restoreTimeoutSeconds = 8;                 // longest launch wait for the store, s of frame time

  static NoAdsManager* ins() { return ins_.get(); }

  // Interstitials and the banner may be shown: false at every launch until the launch wait ends,
  // false for good once no-ads is bought.
  static bool AdsAllowed() { return adsAllowed_; }
  // No-ads was bought: the integer stored under "no_ads_purchased" is 1 (read at every use).
  static bool IsNoAds();

  // Grants the entitlement: stored at once, ads off, the banner hidden.
  void ActivateNoAds();

  static void Bind(engine::TypeBuilder<NoAdsManager>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  friend struct NoAdsManagerTestAccess;
  static constexpr const char* PREF_KEY = "no_ads_purchased";

  engine::Routine WaitForRestoreThenAllowAds();
  void OnPurchaseSuccess(IAPResult result);
  static void ApplyNoAds();
  static void SetAdsAllowed(bool allowed) { adsAllowed_ = allowed; }

  engine::Ref<IAPManager> subscribedTo_;  // the purchase manager whose successes it hears

  static inline bool adsAllowed_ = false;
  static inline engine::Ref<NoAdsManager> ins_;
};

}  // namespace skate
