#pragma once
// Push messaging without network: subscriptions are kept, but no token and no message ever comes.

#include "engine/services/push_messaging.h"

namespace engine {

class Services;

class OfflinePushMessaging : public PushMessaging {
 public:
  explicit OfflinePushMessaging(Services& hub) : hub_(hub) {}

  SubscriptionToken SubscribeTokenReceived(TokenHandler handler) override;
  SubscriptionToken SubscribeMessageReceived(MessageHandler handler) override;
  void Unsubscribe(SubscriptionToken token) override;

 private:
  Services& hub_;
  SubscriptionList<const std::string&> tokens_;
  SubscriptionList<const PushMessage&> messages_;
};

}  // namespace engine
