/*
 * Gives both kinds of subscription a token from the hub and keeps them in separate lists.
 */
#include "engine/services/offline/offline_push_messaging.h"

#include "engine/services/services.h"

namespace engine {

SubscriptionToken OfflinePushMessaging::SubscribeTokenReceived(TokenHandler handler) {
  SubscriptionToken token = hub_.NextToken();
  tokens_.Add(token, std::move(handler));
  return token;
}

SubscriptionToken OfflinePushMessaging::SubscribeMessageReceived(MessageHandler handler) {
  SubscriptionToken token = hub_.NextToken();
  messages_.Add(token, std::move(handler));
  return token;
}

void OfflinePushMessaging::Unsubscribe(SubscriptionToken token) {
  // Both kinds draw their tokens from one hub, so a token found in tokens_ needs no search in
  // messages_.
  if (!tokens_.Remove(token)) messages_.Remove(token);
}

}  // namespace engine
