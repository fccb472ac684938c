#pragma once
// Push messaging of the primary analytics service. The remote-configuration manager (NimbralManager)
// subscribes to both callbacks at its first frame and only logs what arrives: that a registration
// token came (never the token itself: it names the device and is treated as a secret) and the
// sender of each message. Callbacks come at the service pump, on the main thread.

#include <functional>
#include <string>

#include "engine/services/string_map.h"
#include "engine/services/subscription_list.h"

namespace engine {

struct PushMessage {
  std::string from;       // the sender
  std::string messageId;
  StringMap data;         // the message's data pairs
};

class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;

  virtual ~PushMessaging() = default;

  // A subscriber made after the token was issued still receives it, at the next pump.
  virtual SubscriptionToken SubscribeTokenReceived(TokenHandler handler) = 0;
  virtual SubscriptionToken SubscribeMessageReceived(MessageHandler handler) = 0;
  virtual void Unsubscribe(SubscriptionToken token) = 0;
};

}  // namespace engine
