/*
 * Files each handler under its format and event, and raises a callback by picking that one list.
 * The caller supplies the tokens, and a token alone is enough to remove its handler. SDK readiness
 * has a list of its own, because it carries a configuration instead of an ad callback.
 */
#pragma once
// The subscribers of an ad-mediation SDK's callbacks, kept by every implementation of AdMediation:
// SDK ready, and one list per format and event.

#include "engine/services/ad_mediation.h"
#include "engine/services/subscription_list.h"

namespace engine {

class AdCallbacks {
 public:
  void AddSdkInitialized(SubscriptionToken token, AdMediation::SdkReadyHandler handler) {
    sdkReady_.Add(token, std::move(handler));
  }
  void Add(SubscriptionToken token, AdFormat format, AdEvent event, AdMediation::AdHandler handler) {
    At(format, event).Add(token, std::move(handler));
  }
  // Stops at the first list that knew the token, so a token must stand for one subscription only.
  void Remove(SubscriptionToken token) {
    if (sdkReady_.Remove(token)) return;
    for (auto& perFormat : lists_)
      for (auto& list : perFormat)
        if (list.Remove(token)) return;
  }

  void RaiseSdkInitialized(const AdSdkConfiguration& configuration) const { sdkReady_.Raise(configuration); }
  void Raise(const AdCallback& callback) const { At(callback.format, callback.event).Raise(callback); }
  bool HasSubscribers(AdFormat format, AdEvent event) const { return !At(format, event).empty(); }

 private:
  using List = SubscriptionList<const AdCallback&>;
  // The enumerators' values are the indexes: Rewarded with Hidden gives lists_[1][4].
  List& At(AdFormat f, AdEvent e) { return lists_[static_cast<int>(f)][static_cast<int>(e)]; }
  const List& At(AdFormat f, AdEvent e) const { return lists_[static_cast<int>(f)][static_cast<int>(e)]; }

  SubscriptionList<const AdSdkConfiguration&> sdkReady_;
  List lists_[kAdFormatCount][kAdEventCount];
};

}  // namespace engine
