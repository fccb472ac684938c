/*
 * Keeps the call journal, the queues of armed failures and the route to the hub's answer schedule.
 * A service declares its method names first, because arming a failure and entering a call both
 * look the qualified name up. Enter runs at once and may throw, while Answer queues a closure that
 * runs the callback when it is due. Both record through Journal, which stamps the frame and thread
 * of that moment.
 */
#include "engine/services/scripted/scripted_context.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

#include "engine/reflect/json_codec.h"
#include "engine/reflect/json_record.h"
#include "engine/reflect/number_format.h"
#include "engine/services/services.h"

namespace engine {

// The starting time is read from the same clock SinceStart uses later, so a set made at 12.5 s and
// asked at 15 s gives 2.5.
ScriptedContext::ScriptedContext(Services& hub, ServiceClock clock) : hub_(hub), clock_(clock) {
  const TimeState& t = world().time();
  startedAt_ = clock_ == ServiceClock::Game ? t.time : t.realtimeSinceStartup;
}

World& ScriptedContext::world() { return hub_.world(); }

SubscriptionToken ScriptedContext::NextToken() { return hub_.NextToken(); }

double ScriptedContext::SinceStart() {
  const TimeState& t = world().time();
  return (clock_ == ServiceClock::Game ? t.time : t.realtimeSinceStartup) - startedAt_;
}

void ScriptedContext::DeclareMethods(ServiceKind service, std::initializer_list<const char*> methods) {
  for (const char* m : methods) methods_.push_back(std::string(ServiceName(service)) + "." + m);
}

bool ScriptedContext::IsMethod(std::string_view qualifiedName) const {
  return std::find(methods_.begin(), methods_.end(), qualifiedName) != methods_.end();
}

void ScriptedContext::ThrowNext(std::string_view qualifiedName, std::string text) {
  if (!IsMethod(qualifiedName))
    throw std::invalid_argument(fmt::format("No scripted service answers to '{}'", qualifiedName));
  throws_[std::string(qualifiedName)].push_back(std::move(text));
}

void ScriptedContext::Journal(ServiceKind service, const char* method, JournalKind kind, std::vector<JournalArg> args,
                              std::string threw) {
  JournalEntry e;
  e.service = service;
  e.method = method;
  e.kind = kind;
  e.args = std::move(args);
  e.frame = world().time().frameCount;
  e.mainThread = hub_.IsMainThread();
  e.threw = std::move(threw);
  journal_.Record(std::move(e));
}

void ScriptedContext::Enter(ServiceKind service, const char* method, std::vector<JournalArg> args) {
  const std::string name = std::string(ServiceName(service)) + "." + method;
  assert(IsMethod(name) && "a scripted method must be declared");
  // One armed failure is used up per call: with two armed, the first two calls throw in arming
  // order and the third goes through. The call is journaled before the throw, so failed calls show
  // up too.
  if (auto it = throws_.find(name); it != throws_.end() && !it->second.empty()) {
    std::string text = std::move(it->second.front());
    it->second.pop_front();
    Journal(service, method, JournalKind::Call, std::move(args), text);
    throw ScriptedFailure(text);
  }
  Journal(service, method, JournalKind::Call, std::move(args));
}

// The closure keeps this and the name pointer, so the context and the name must outlive the
// delivery; string literals do.
void ScriptedContext::Answer(ServiceKind service, const char* name, std::vector<JournalArg> args,
                             std::optional<AnswerTiming> timing, std::function<void()> deliver) {
  if (!timing) return;
  hub_.answers().Add(*timing, delivery(service),
                     [this, service, name, args = std::move(args), deliver = std::move(deliver)]() mutable {
                       Journal(service, name, JournalKind::Answer, std::move(args));
                       if (deliver) deliver();
                     });
}

std::optional<AnswerTiming> ScriptedContext::Timing(float after, int afterFrames) const {
  // A delay of -1 gives no timing, so Answer neither queues nor journals anything; 0 is still a
  // real delay and is queued.
  if (after < 0) return std::nullopt;
  return AnswerTiming{after, afterFrames, clock_};
}

std::string JournalText(double value) { return FormatNumber(value); }
std::string JournalText(int64_t value) { return FormatNumber(value); }

std::string JournalText(const StringMap& values) {
  Json j = Json::object();
  for (const auto& [k, v] : values) j[k] = v;
  return DumpJson(j, JsonStyle::Compact);
}

}  // namespace engine
