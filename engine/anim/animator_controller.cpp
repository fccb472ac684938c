/*
 * Looks up states and parameters for the animator, by name or by 32-bit hash, and describes the
 * controller's data to the type system. The lookups are linear scans that return an index into the
 * controller's own vectors, the first match winning, or -1. An index therefore holds only as long
 * as those vectors keep their order. The Bind functions pair each data key with a member, and the
 * registrations at the end cover the nested records as well as the controller.
 */
#include "engine/anim/animator_controller.h"

#include <string_view>

#include <memory>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

int AnimatorStringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // Bytes are read as unsigned so that characters above 127 hash alike whether or not plain char
  // is signed.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  // Hashes with the top bit set come out negative: the empty name gives -2128831035. The sign of
  // an id therefore says nothing about whether it is valid.
  return static_cast<int>(h);
}

int AnimatorController::FindState(const std::string& name) const {
  // Animators look states up by name every frame: the full path "<layer>.<state>" is compared in
  // place rather than built.
  const std::string_view wanted = name;
  const size_t layer = layerName.size();
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string& state = states[i].name;
    if (state == wanted) return static_cast<int>(i);
    // The length test comes first and also keeps wanted[layer] in range. With layer "Base Layer"
    // (10) and state "Run" (3), only a 14-character name with a dot at index 10 can match.
    if (wanted.size() == layer + 1 + state.size() && wanted.starts_with(layerName) && wanted[layer] == '.' &&
        wanted.ends_with(state))
      return static_cast<int>(i);
  }
  return -1;
}

// Builds and hashes the full path of each state whose bare name does not match, so it costs more
// than the lookup by name.
int AnimatorController::FindState(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (AnimatorStringToHash(states[i].name) == hash || AnimatorStringToHash(FullPath(states[i])) == hash)
      return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Parameters belong to no layer, so only the bare name is hashed.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (AnimatorStringToHash(parameters[i].name) == hash) return static_cast<int>(i);
  return -1;
}

// Gives -1 only for a controller without states. A default name that matches no state falls back
// to state 0, as an empty one does.
int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  int i = defaultState.empty() ? 0 : FindState(defaultState);
  return i < 0 ? 0 : i;
}

AnimatorController& AnimatorController::Create(World& world, std::string name) {
  auto c = std::make_unique<AnimatorController>();
  c->setName(std::move(name));
  // Ownership moves to the asset store; the downcast holds because the object was created as this
  // type just above.
  return static_cast<AnimatorController&>(*world.assets().Keep(std::move(c)));
}

void AnimatorControllerParameter::Bind(TypeBuilder<AnimatorControllerParameter>& t) {
  t.Field("name", &AnimatorControllerParameter::name);
  // The key differs from the member's name here; data files use "type".
  t.Field("type", &AnimatorControllerParameter::parameterType);
  t.Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
  t.Field("defaultInt", &AnimatorControllerParameter::defaultInt);
  t.Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimationEvent::Bind(TypeBuilder<AnimationEvent>& t) {
  t.Field("normalizedTime", &AnimationEvent::normalizedTime);
  t.Field("functionName", &AnimationEvent::functionName);
}

void AnimatorState::Bind(TypeBuilder<AnimatorState>& t) {
  t.Field("name", &AnimatorState::name);
  t.Field("length", &AnimatorState::length);
  t.Field("speed", &AnimatorState::speed);
  t.Field("loop", &AnimatorState::loop);
  t.Field("events", &AnimatorState::events);
}

void AnimatorCondition::Bind(TypeBuilder<AnimatorCondition>& t) {
  t.Field("mode", &AnimatorCondition::mode);
  t.Field("parameter", &AnimatorCondition::parameter);
  t.Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorStateTransition::Bind(TypeBuilder<AnimatorStateTransition>& t) {
  t.Field("from", &AnimatorStateTransition::from);
  t.Field("to", &AnimatorStateTransition::to);
  t.Field("conditions", &AnimatorStateTransition::conditions);
  t.Field("hasExitTime", &AnimatorStateTransition::hasExitTime);
  t.Field("exitTime", &AnimatorStateTransition::exitTime);
  t.Field("duration", &AnimatorStateTransition::duration);
  t.Field("offset", &AnimatorStateTransition::offset);
  t.Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

void AnimatorController::Bind(TypeBuilder<AnimatorController>& t) {
  t.Field("layerName", &AnimatorController::layerName);
  t.Field("parameters", &AnimatorController::parameters);
  t.Field("states", &AnimatorController::states);
  t.Field("defaultState", &AnimatorController::defaultState);
  t.Field("transitions", &AnimatorController::transitions);
  t.Field("ikPass", &AnimatorController::ikPass);
}

// The enumerators' values have gaps (Float 1, Int 3, Bool 4, Trigger 9), so a position in these
// lists is not the value.
SKATE_DEFINE_ENUM(AnimatorControllerParameterType, Float, Int, Bool, Trigger)
SKATE_DEFINE_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)
SKATE_REGISTER_TYPE(AnimatorControllerParameter)
SKATE_REGISTER_TYPE(AnimationEvent)
SKATE_REGISTER_TYPE(AnimatorState)
SKATE_REGISTER_TYPE(AnimatorCondition)
SKATE_REGISTER_TYPE(AnimatorStateTransition)
SKATE_REGISTER_TYPE(AnimatorController)

}  // namespace engine
