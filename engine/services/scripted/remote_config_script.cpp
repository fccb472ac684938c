/*
 * Describes the remote configuration records to the reflection system. RemoteConfigScript is the
 * root, and RemoteEntry serves twice: for the values active at the start and for those a fetch
 * brings.
 */
#include "engine/services/scripted/remote_config_script.h"

#include "engine/reflect/type_builder.h"

namespace engine {

// Each Bind has to name every member that reflection should know, so a new member needs a line
// here.
void RemoteEntry::Bind(TypeBuilder<RemoteEntry>& t) {
  t.Field("key", &RemoteEntry::key);
  t.Field("value", &RemoteEntry::value);
}

void FetchScript::Bind(TypeBuilder<FetchScript>& t) {
  t.Field("result", &FetchScript::result);
  t.Field("after", &FetchScript::after);
  t.Field("afterFrames", &FetchScript::afterFrames);
  t.Field("values", &FetchScript::values);
}

void RemoteConfigScript::Bind(TypeBuilder<RemoteConfigScript>& t) {
  t.Field("activeAtStart", &RemoteConfigScript::activeAtStart);
  t.Field("fetches", &RemoteConfigScript::fetches);
  t.Field("activateAfter", &RemoteConfigScript::activateAfter);
  t.Field("activateAfterFrames", &RemoteConfigScript::activateAfterFrames);
}

SKATE_REGISTER_TYPE(RemoteEntry)
SKATE_REGISTER_TYPE(FetchScript)
SKATE_REGISTER_TYPE(RemoteConfigScript)

}  // namespace engine
