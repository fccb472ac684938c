#pragma once
// What the scripted services of one set share: the hub they answer through, the journal, the clock
// of their scenario, the failures armed with ThrowNext and the delivery asked for each service.
//
// Every scripted call begins with Enter (journaled; throws what ThrowNext armed for it) and every
// answer goes through Answer (journaled when delivered, on the thread that delivers it).

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/value_traits.h"
#include "engine/services/answer_schedule.h"
#include "engine/services/scripted/service_journal.h"
#include "engine/services/string_map.h"
#include "engine/services/subscription_list.h"

namespace engine {

class Services;
class World;

// The failure a scripted call throws when ThrowNext armed one for it.
class ScriptedFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedContext {
 public:
  ScriptedContext(Services& hub, ServiceClock clock);

  Services& hub() { return hub_; }
  World& world();
  ServiceJournal& journal() { return journal_; }
  SubscriptionToken NextToken();
  ServiceClock clock() const { return clock_; }
  // Seconds on the scenario's clock since the set was made.
  double SinceStart();

  // The methods a service answers to, for checking the names given to ThrowNext.
  void DeclareMethods(ServiceKind service, std::initializer_list<const char*> methods);
  bool IsMethod(std::string_view qualifiedName) const;  // "ads.Load"

  // The next call of `qualifiedName` ("attribution.Start") throws ScriptedFailure(text) instead of
  // doing anything; armed failures of one method are used in order. Throws std::invalid_argument for
  // a name no scripted service answers to.
  void ThrowNext(std::string_view qualifiedName, std::string text);
  void SetDelivery(ServiceKind service, Delivery delivery) { deliveries_[static_cast<int>(service)] = delivery; }
  Delivery delivery(ServiceKind service) const { return deliveries_[static_cast<int>(service)]; }

  void Enter(ServiceKind service, const char* method, std::vector<JournalArg> args = {});
  // Delivers `deliver` when `timing` is due (never when it is empty), journaling the answer first.
  void Answer(ServiceKind service, const char* name, std::vector<JournalArg> args,
              std::optional<AnswerTiming> timing, std::function<void()> deliver);
  // Journals what an answer led to (the result a listener returned, say), as an answer.
  void Note(ServiceKind service, const char* name, std::vector<JournalArg> args) {
    Journal(service, name, JournalKind::Answer, std::move(args));
  }
  // A delay of the scenario: nothing (never) for a negative number of seconds.
  std::optional<AnswerTiming> Timing(float after, int afterFrames = 1) const;

 private:
  void Journal(ServiceKind service, const char* method, JournalKind kind, std::vector<JournalArg> args,
               std::string threw = {});

  Services& hub_;
  ServiceClock clock_;
  double startedAt_ = 0;
  ServiceJournal journal_;
  std::map<std::string, std::deque<std::string>, std::less<>> throws_;
  std::vector<std::string> methods_;  // qualified names
  Delivery deliveries_[kServiceKindCount] = {};
};

// Journal texts of argument values.
template <class E>
  requires std::is_enum_v<E>
std::string JournalText(E value) {
  return TypeOf<E>()->EnumName(static_cast<int64_t>(value));
}
inline std::string JournalText(bool value) { return value ? "true" : "false"; }
std::string JournalText(double value);
std::string JournalText(int64_t value);
inline std::string JournalText(int value) { return JournalText(static_cast<int64_t>(value)); }
// A map as one compact JSON object, in its order.
std::string JournalText(const StringMap& values);

}  // namespace engine
