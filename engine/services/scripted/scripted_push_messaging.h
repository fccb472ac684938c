#pragma once
// Push messaging as the scenario's "push" section says: the registration token some seconds after
// the first token subscription (journaled as "<secret>"), and messages at their times.

#include "engine/services/push_messaging.h"
#include "engine/services/scripted/service_scenario.h"

namespace engine {

class ScriptedContext;

class ScriptedPushMessaging : public PushMessaging {
 public:
  ScriptedPushMessaging(ScriptedContext& context, PushScript script);

  SubscriptionToken SubscribeTokenReceived(TokenHandler handler) override;
  SubscriptionToken SubscribeMessageReceived(MessageHandler handler) override;
  void Unsubscribe(SubscriptionToken token) override;

 private:
  ScriptedContext& ctx_;
  PushScript script_;
  SubscriptionList<const std::string&> tokens_;
  SubscriptionList<const PushMessage&> messages_;
  bool tokenAsked_ = false;
  bool tokenIssued_ = false;
};

}  // namespace engine
