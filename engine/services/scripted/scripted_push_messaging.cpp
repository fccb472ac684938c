/*
 * Plays back scripted push traffic through two subscription lists, one for the registration token
 * and one for messages. Messages are scheduled at construction, while the token waits for the
 * first usable token handler. Subscription ids come from the shared context, so one Unsubscribe
 * serves both lists.
 */
#include "engine/services/scripted/scripted_push_messaging.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {

ScriptedPushMessaging::ScriptedPushMessaging(ScriptedContext& context, PushScript script)
    : ctx_(context), script_(std::move(script)) {
  ctx_.DeclareMethods(ServiceKind::Push, {"SubscribeTokenReceived", "SubscribeMessageReceived", "Unsubscribe"});
  // Each message goes to whoever is subscribed when its time comes; a handler added later does not
  // get it.
  for (const PushMessageScript& m : script_.messages) {
    PushMessage message{m.from, m.messageId, {}};
    ctx_.Answer(ServiceKind::Push, "MessageReceived", {{"from", m.from}, {"messageId", m.messageId}},
                ctx_.Timing(m.at), [this, message] { messages_.Raise(message); });
  }
}

SubscriptionToken ScriptedPushMessaging::SubscribeTokenReceived(TokenHandler handler) {
  ctx_.Enter(ServiceKind::Push, "SubscribeTokenReceived");
  SubscriptionToken token = ctx_.NextToken();
  // With no token scripted, or an empty handler, the subscription is recorded but does not start
  // the wait for the token.
  if (script_.token.empty() || !handler) {
    tokens_.Add(token, std::move(handler));
    return token;
  }
  if (tokenIssued_) {
    // A late subscriber hears the token issued earlier, at the next pump.
    ctx_.Answer(ServiceKind::Push, "TokenReceived", {JournalArg::Secret("token")}, ctx_.Timing(0),
                [this, token, handler] {
                  // The subscriber may have left between the call and the pump.
                  if (tokens_.Contains(token)) handler(script_.token);
                });
    tokens_.Add(token, std::move(handler));
    return token;
  }
  // Added before the answer is scheduled, so the handler is in the list when Raise runs.
  // Subscribers that join while the token is awaited share that one answer.
  tokens_.Add(token, std::move(handler));
  if (!tokenAsked_) {
    tokenAsked_ = true;
    ctx_.Answer(ServiceKind::Push, "TokenReceived", {JournalArg::Secret("token")}, ctx_.Timing(script_.tokenAfter),
                [this] {
                  tokenIssued_ = true;
                  tokens_.Raise(script_.token);
                });
  }
  return token;
}

SubscriptionToken ScriptedPushMessaging::SubscribeMessageReceived(MessageHandler handler) {
  ctx_.Enter(ServiceKind::Push, "SubscribeMessageReceived");
  SubscriptionToken token = ctx_.NextToken();
  messages_.Add(token, std::move(handler));
  return token;
}

void ScriptedPushMessaging::Unsubscribe(SubscriptionToken token) {
  ctx_.Enter(ServiceKind::Push, "Unsubscribe", {{"token", JournalText(static_cast<int64_t>(token))}});
  if (!tokens_.Remove(token)) messages_.Remove(token);
}

}  // namespace engine
