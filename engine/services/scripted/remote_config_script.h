#pragma once
// How scripted remote configuration answers (the "remoteConfig" section of a service scenario):
// values already active from an earlier run, one script per fetch (the last repeating; without any,
// fetches succeed with no new values), and the delay between an activation request and the fetched
// values becoming active. Times are seconds on the scenario's clock, counted from the call; a
// negative "after" never answers.

#include <string>
#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/services/remote_config.h"

namespace engine {

template <class T>
class TypeBuilder;

struct RemoteEntry : Record {
  SKATE_TYPE(RemoteEntry, Record)

  std::string key;
  std::string value;  // the value's text, as the server holds it

  RemoteEntry() = default;
  RemoteEntry(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  static void Bind(TypeBuilder<RemoteEntry>& t);
};

struct FetchScript : Record {
  SKATE_TYPE(FetchScript, Record)

  FetchStatus result = FetchStatus::Success;
  float after = 0;
  int afterFrames = 1;
  std::vector<RemoteEntry> values;  // fetched on success; active only once activated

  static void Bind(TypeBuilder<FetchScript>& t);
};

struct RemoteConfigScript : Record {
  SKATE_TYPE(RemoteConfigScript, Record)

  std::vector<RemoteEntry> activeAtStart;
  std::vector<FetchScript> fetches;
  float activateAfter = 0;
  int activateAfterFrames = 1;

  static void Bind(TypeBuilder<RemoteConfigScript>& t);
};

}  // namespace engine
