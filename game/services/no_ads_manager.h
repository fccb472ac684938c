#pragma once
// The no-ads entitlement as the ad manager reads it: whether interstitials and the banner may be
// shown yet (AdsAllowed: false at every launch until the launch wait for the purchase store ends)
// and whether no-ads was bought (IsNoAds: the integer under "no_ads_purchased" in local storage is
// 1, read at every use). So far the entitlement has only these two readings; its launch wait, the
// purchase hand-over and the banner hide belong to its own work.

#include "engine/core/behaviour.h"

namespace skate {

class NoAdsManager : public engine::Behaviour {
  SKATE_TYPE(NoAdsManager, engine::Behaviour)

 public:
  // Interstitials and the banner may be shown.
  static bool AdsAllowed() { return adsAllowed_; }
  // No-ads was bought (read from local storage).
  static bool IsNoAds();

  static void Bind(engine::TypeBuilder<NoAdsManager>& t);

 private:
  friend struct NoAdsManagerTestAccess;
  static constexpr const char* PREF_KEY = "no_ads_purchased";

  static void SetAdsAllowed(bool allowed) { adsAllowed_ = allowed; }

  static inline bool adsAllowed_ = false;
};

}  // namespace skate
