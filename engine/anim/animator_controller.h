#pragma once
// An animator controller: the authored state machine an animator runs. It is a data asset made of
// parameters (float, int, bool and trigger), states (a name, the length of the motion in seconds,
// a speed, looping, and animation events at normalized times) and transitions between states.
//
// A transition leaves its source state (any state when `from` is empty) when all its conditions hold
// and, with an exit time, once the source's normalized time reaches that exit time; it blends into
// the destination over `duration` seconds. A transition with neither conditions nor an exit time can
// never be chosen and is ignored.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

class World;

// The stable id of a state or parameter name (32-bit FNV-1a), the same on every run.
int AnimatorStringToHash(std::string_view name);

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
SKATE_DECLARE_ENUM(AnimatorControllerParameterType)

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
SKATE_DECLARE_ENUM(AnimatorConditionMode)

struct AnimatorControllerParameter : Record {
  SKATE_TYPE(AnimatorControllerParameter, Record)
  std::string name;
  AnimatorControllerParameterType parameterType = AnimatorControllerParameterType::Float;  // "type" in data files
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  static void Bind(TypeBuilder<AnimatorControllerParameter>& t);
};

// Calls the public method `functionName` (without arguments) on the components of the animator's
// object when the state's normalized time passes `normalizedTime`.
struct AnimationEvent : Record {
  SKATE_TYPE(AnimationEvent, Record)
  float normalizedTime = 0;  // 0 = start of the motion, 1 = its end
  std::string functionName;

  static void Bind(TypeBuilder<AnimationEvent>& t);
};

struct AnimatorState : Record {
  SKATE_TYPE(AnimatorState, Record)
  std::string name;
  float length = 1.0f;  // seconds of the motion at speed 1; a state without motion lasts 1 s
  float speed = 1.0f;
  bool loop = false;
  std::vector<AnimationEvent> events;

  float effectiveLength() const { return length > 0 ? length : 1.0f; }
  static void Bind(TypeBuilder<AnimatorState>& t);
};

struct AnimatorCondition : Record {
  SKATE_TYPE(AnimatorCondition, Record)
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;

  static void Bind(TypeBuilder<AnimatorCondition>& t);
};

struct AnimatorStateTransition : Record {
  SKATE_TYPE(AnimatorStateTransition, Record)
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalized time of the source
  float duration = 0.25f;  // seconds of the blend
  float offset = 0.0f;     // normalized time the destination starts at
  bool canTransitionToSelf = true;  // for transitions from any state

  static void Bind(TypeBuilder<AnimatorStateTransition>& t);
};

class AnimatorController : public DataAsset {
  SKATE_TYPE(AnimatorController, DataAsset)

 public:
  std::string layerName = "Base Layer";
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorStateTransition> transitions;
  bool ikPass = true;  // the animator runs its inverse-kinematics pass

  // By state name, or by the hash of the name or of "Layer.Name"; -1 when none.
  int FindState(const std::string& name) const;
  int FindState(int hash) const;
  int FindParameter(const std::string& name) const;
  int FindParameter(int hash) const;
  int defaultStateIndex() const;
  std::string FullPath(const AnimatorState& s) const { return layerName + "." + s.name; }

  // A controller made in code, kept by the world's asset store.
  static AnimatorController& Create(World& world, std::string name);

  static void Bind(TypeBuilder<AnimatorController>& t);
};

}  // namespace engine
