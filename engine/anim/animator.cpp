/*
 * Plays a controller's state machine on a scene object. While the component is enabled, Update
 * runs once a frame: it moves the playback on, finishes a running cross-fade or looks for a new
 * transition, then sends the events passed and runs the IK pass. Parameter setters only store
 * values, which transitions read at the next Update, while Play and CrossFade change the playback
 * at once. Calls that touch playback or parameter values go through Prepare first, which keeps the
 * stored state and parameter indices in step with the bound controller.
 */
#include "engine/anim/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

// A looping state moved further than this many loops in one step fires the events of the last ones only.
constexpr double kMaxLoopsPerStep = 100;

const char* KindName(ParamType t) {
  switch (t) {
    case ParamType::Float: return "float";
    case ParamType::Int: return "int";
    case ParamType::Bool: return "bool";
    case ParamType::Trigger: return "trigger";
  }
  return "parameter";
}

// Whether `target` + k (k = 0, 1, ... for a looping state; k = 0 otherwise) lies in the step's span:
// (before, after], or [before, after] right after the state was entered.
bool Crossed(double target, double before, double after, bool loop, bool fresh) {
  // The open start keeps an event that lies exactly on a step's end from firing again in the next
  // step, which begins there. A fresh state has no earlier step, so its start counts too and an
  // event at 0 fires on entry.
  auto in = [&](double t) { return (fresh ? t >= before : t > before) && t <= after; };
  if (!loop) return in(target);
  if (after < target) return false;
  // Picks the loops worth testing. With target 0.25 and a step from 0.9 to 2.3, first is 0 and
  // last is 2; 0.25 lies before the step, 1.25 is inside it. Rounding down may start one loop
  // early, which the test in the loop filters out.
  double first = std::max(std::floor(before - target), 0.0);
  double last = std::floor(after - target);
  first = std::max(first, last - kMaxLoopsPerStep);
  // The first hit ends the search, so an event passed in several loops of one step is reported
  // once.
  for (double k = first; k <= last; ++k)
    if (in(target + k)) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Binding

const AnimatorController* Animator::Prepare() {
  // Assigning another controller takes effect here, at the next call that needs it, and not at the
  // assignment itself.
  if (!(bound_ == runtimeAnimatorController)) Rebind();
  return bound_.get();
}

// Drops playback, any cross-fade and all parameter values, then starts again from the controller's
// defaults. values_ gets one entry per controller parameter in the same order, so an index into
// one is valid in the other.
void Animator::Rebind() {
  bound_ = runtimeAnimatorController;
  values_.clear();
  current_ = Playback();
  next_ = Playback();
  inTransition_ = false;
  transitionElapsed_ = transitionDuration_ = 0;
  const AnimatorController* c = bound_.get();
  if (!c) return;
  for (const AnimatorControllerParameter& p : c->parameters) {
    ParameterValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts lowered whatever its stored default, so no transition fires from it before
    // SetTrigger is called.
    v.b = p.parameterType == ParamType::Trigger ? false : p.defaultBool;
    values_.push_back(v);
  }
  current_.state = c->defaultStateIndex();
}

void Animator::OnEnable() {
  Prepare();
  // step_ is the handle OnDisable needs to take the step out again. Disabling leaves playback and
  // parameters alone, and Prepare resets them only for a changed controller, so enabling again
  // resumes where the animator stopped.
  step_ = world().AddFrameStep(FramePhase::AfterUpdate, this, [this] { Update(world().time().deltaTime); });
}

void Animator::OnDisable() {
  world().RemoveFrameStep(step_);
  step_ = 0;
}

// There is a single layer: 0 names it and -1 is accepted for it as well. Other numbers are warned
// about and the caller gives up.
bool Animator::CheckLayer(int layer) const {
  if (layer == -1 || layer == 0) return true;
  Log::Warning(fmt::format("Animator '{}': there is no layer {}.", name(), layer), this);
  return false;
}

int Animator::layerCount() const { return runtimeAnimatorController ? 1 : 0; }

std::string Animator::GetLayerName(int layer) const {
  return layer == 0 && runtimeAnimatorController ? runtimeAnimatorController->layerName : std::string();
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::ParameterIndex(int found, const std::string& label, ParamType kind, bool triggerToo) {
  // ByName and ById have checked that a controller is bound before they come here. A negative
  // result means the warning has been logged, so callers just stop.
  const AnimatorController* c = bound_.get();
  if (found < 0) {
    Log::Warning(fmt::format("Animator '{}': parameter {} does not exist.", name(), label), this);
    return -1;
  }
  ParamType actual = c->parameters[static_cast<size_t>(found)].parameterType;
  // Triggers and bools share the member b, so a bool call can be let through to a trigger without
  // any conversion.
  bool ok = actual == kind || (triggerToo && actual == ParamType::Trigger);
  if (!ok) {
    Log::Warning(fmt::format("Animator '{}': parameter {} is a {}, not a {}.", name(), label, KindName(actual),
                             KindName(kind)),
                 this);
    return -1;
  }
  return found;
}

int Animator::ByName(const std::string& parameter, ParamType kind, bool triggerToo) {
  const AnimatorController* c = Prepare();
  if (!c) {
    Log::Warning(fmt::format("Animator '{}' has no controller.", name()), this);
    return -1;
  }
  return ParameterIndex(c->FindParameter(parameter), "'" + parameter + "'", kind, triggerToo);
}

int Animator::ById(int id, ParamType kind, bool triggerToo) {
  const AnimatorController* c = Prepare();
  if (!c) {
    Log::Warning(fmt::format("Animator '{}' has no controller.", name()), this);
    return -1;
  }
  return ParameterIndex(c->FindParameter(id), fmt::format("with hash {}", id), kind, triggerToo);
}

// Writes a setter and a getter, each by name and by hash, for one kind of parameter. After a
// failed lookup the setter does nothing and the getter returns zero or false.
#define SKATE_PARAM_ACCESS(Setter, Getter, Type, Kind, Member, TriggerToo)             \
  void Animator::Setter(const std::string& n, Type v) {                               \
    if (int i = ByName(n, Kind, TriggerToo); i >= 0) values_[static_cast<size_t>(i)].Member = v; \
  }                                                                                    \
  void Animator::Setter(int id, Type v) {                                              \
    if (int i = ById(id, Kind, TriggerToo); i >= 0) values_[static_cast<size_t>(i)].Member = v; \
  }                                                                                    \
  Type Animator::Getter(const std::string& n) {                                        \
    int i = ByName(n, Kind, TriggerToo);                                               \
    return i >= 0 ? values_[static_cast<size_t>(i)].Member : Type{};                   \
  }                                                                                    \
  Type Animator::Getter(int id) {                                                      \
    int i = ById(id, Kind, TriggerToo);                                                \
    return i >= 0 ? values_[static_cast<size_t>(i)].Member : Type{};                   \
  }
// Only the bool row passes true for TriggerToo: SetBool and GetBool work on triggers, but
// SetTrigger and ResetTrigger refuse a plain bool.
SKATE_PARAM_ACCESS(SetFloat, GetFloat, float, ParamType::Float, f, false)
SKATE_PARAM_ACCESS(SetInteger, GetInteger, int, ParamType::Int, i, false)
SKATE_PARAM_ACCESS(SetBool, GetBool, bool, ParamType::Bool, b, true)
#undef SKATE_PARAM_ACCESS

void Animator::SetTrigger(const std::string& n) {
  // The trigger stays raised until a transition conditioned on it is taken, ResetTrigger lowers it
  // or the animator is rebound. Raising it twice before that counts once.
  if (int i = ByName(n, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::SetTrigger(int id) {
  if (int i = ById(id, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& n) {
  if (int i = ByName(n, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = false;
}
void Animator::ResetTrigger(int id) {
  if (int i = ById(id, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = false;
}

// Reads the assigned controller rather than the bound one, so asking does not cause a rebind.
int Animator::parameterCount() const {
  return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->parameters.size()) : 0;
}

// ---------------------------------------------------------------------------------------------
// States

void Animator::PlayIndex(int state, int layer, float normalizedTime, const std::string& label) {
  if (!CheckLayer(layer)) return;
  if (state < 0) {
    Log::Warning(fmt::format("Animator '{}': no state {} to play.", name(), label), this);
    return;
  }
  // kKeepTime means no start time was asked for: a state already playing alone goes on
  // undisturbed, and anything else starts at 0. Passing 0 outright restarts the state. During a
  // cross-fade even the current state starts over, since the fade has to be dropped.
  if (normalizedTime == kKeepTime) {
    if (current_.state == state && !inTransition_) return;
    normalizedTime = 0;
  }
  // The true marks the playback as fresh, so that events exactly at the start time still fire.
  current_ = Playback{state, normalizedTime, true};
  inTransition_ = false;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const AnimatorController* c = Prepare();
  if (!c) {
    Log::Warning(fmt::format("Animator '{}' has no controller.", name()), this);
    return;
  }
  PlayIndex(c->FindState(state), layer, normalizedTime, "'" + state + "'");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  const AnimatorController* c = Prepare();
  if (!c) {
    Log::Warning(fmt::format("Animator '{}' has no controller.", name()), this);
    return;
  }
  PlayIndex(c->FindState(stateHash), layer, normalizedTime, fmt::format("with hash {}", stateHash));
}

// The old state stays in current_ and plays on beside next_ until Update sees the duration used
// up. Without a positive duration the switch is immediate. Called during a fade, it replaces the
// incoming state and restarts the clock, while the outgoing state stays the same.
void Animator::StartTransition(int state, double seconds, double offset) {
  if (seconds <= 0) {
    current_ = Playback{state, offset, true};
    inTransition_ = false;
    return;
  }
  next_ = Playback{state, offset, true};
  inTransition_ = true;
  transitionElapsed_ = 0;
  transitionDuration_ = seconds;
}

void Animator::CrossFadeIndex(int state, float seconds, int layer, double offset, bool keepWhenCurrent,
                              const std::string& label) {
  if (!CheckLayer(layer)) return;
  if (state < 0) {
    Log::Warning(fmt::format("Animator '{}': no state {} to cross-fade to.", name(), label), this);
    return;
  }
  // Only CrossFade without an offset asks for this: fading to the state that already plays alone
  // would otherwise restart it.
  if (keepWhenCurrent && current_.state == state && !inTransition_) return;
  StartTransition(state, seconds, offset);
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float normalizedOffset) {
  const AnimatorController* c = Prepare();
  if (!c) return;
  // The duration is a fraction of the current state's length, so 0.25 of a 2 second state fades
  // for 0.5 seconds. With no current state the fraction is taken of one second.
  float from = current_.state >= 0 ? c->states[static_cast<size_t>(current_.state)].effectiveLength() : 1.0f;
  bool keep = normalizedOffset == kKeepTime;
  CrossFadeIndex(c->FindState(state), normalizedDuration * from, layer, keep ? 0.0 : normalizedOffset, keep,
                 "'" + state + "'");
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedOffset) {
  const AnimatorController* c = Prepare();
  if (!c) return;
  float from = current_.state >= 0 ? c->states[static_cast<size_t>(current_.state)].effectiveLength() : 1.0f;
  bool keep = normalizedOffset == kKeepTime;
  CrossFadeIndex(c->FindState(stateHash), normalizedDuration * from, layer, keep ? 0.0 : normalizedOffset, keep,
                 fmt::format("with hash {}", stateHash));
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int layer, float offsetSeconds) {
  const AnimatorController* c = Prepare();
  if (!c) return;
  int i = c->FindState(state);
  // Playback time counts in state lengths, so the offset in seconds is divided by the target's
  // length: 0.5 seconds into a 2 second state is 0.25. The lookup may fail, hence the test before
  // indexing; CrossFadeIndex then logs the warning.
  double offset = i >= 0 ? offsetSeconds / c->states[static_cast<size_t>(i)].effectiveLength() : 0.0;
  // The duration is already in seconds and passes unscaled. keepWhenCurrent is false, so fading to
  // the current state starts it again.
  CrossFadeIndex(i, seconds, layer, offset, false, "'" + state + "'");
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float offsetSeconds) {
  const AnimatorController* c = Prepare();
  if (!c) return;
  int i = c->FindState(stateHash);
  double offset = i >= 0 ? offsetSeconds / c->states[static_cast<size_t>(i)].effectiveLength() : 0.0;
  CrossFadeIndex(i, seconds, layer, offset, false, fmt::format("with hash {}", stateHash));
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
  AnimatorStateInfo info;
  const AnimatorController* c = bound_.get();
  // With no controller or no valid state the caller gets a default info rather than an error.
  if (!c || p.state < 0 || p.state >= static_cast<int>(c->states.size())) return info;
  const AnimatorState& s = c->states[static_cast<size_t>(p.state)];
  info.name = s.name;
  info.fullPath = c->FullPath(s);
  info.shortNameHash = StringToHash(info.name);
  info.fullPathHash = StringToHash(info.fullPath);
  // The time is not wrapped at the end of a loop: 2.25 means two loops done and a quarter of the
  // third.
  info.normalizedTime = static_cast<float>(p.time);
  info.length = s.effectiveLength();
  info.speed = s.speed;
  info.speedMultiplier = speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  if (!Prepare() || !CheckLayer(layer)) return {};
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  // next_ keeps its old contents after a fade has ended, so it is reported only while a transition
  // runs.
  if (!Prepare() || !CheckLayer(layer) || !inTransition_) return {};
  return Info(next_);
}

bool Animator::IsInTransition(int layer) { return Prepare() && CheckLayer(layer) && inTransition_; }

bool Animator::HasState(int layer, int stateHash) {
  const AnimatorController* c = Prepare();
  // Tests the layer itself instead of calling CheckLayer, so a query about another layer answers
  // false without a warning.
  return c && (layer == 0 || layer == -1) && c->FindState(stateHash) >= 0;
}

// ---------------------------------------------------------------------------------------------
// Stepping

void Animator::Advance(Playback& p, double step, std::vector<DueEvent>& due) const {
  // The state index is not checked here; Update tests the current one, and next_ is only filled
  // with states that were found.
  const AnimatorState& s = bound_->states[static_cast<size_t>(p.state)];
  double before = p.time;
  // Converts seconds to state lengths: a step of 0.1 at state speed 2 in a 4 second state adds
  // 0.05.
  double after = before + step * s.speed / s.effectiveLength();
  // Events are collected only when time moves forward. A step of zero length counts just after
  // entry, so an event at the start time is not lost; playing backwards collects none.
  if (after > before || (p.fresh && after == before)) {
    for (const AnimationEvent& e : s.events) {
      if (!Crossed(e.normalizedTime, before, after, s.loop, p.fresh)) continue;
      due.push_back({e.normalizedTime, s.name, e.functionName});
    }
  }
  p.time = after;
  // From here on the start of a step is excluded, or the entry event would fire twice.
  p.fresh = false;
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  const AnimatorController& c = *bound_;
  for (const AnimatorCondition& cond : t.conditions) {
    int i = c.FindParameter(cond.parameter);
    // An unknown parameter blocks the transition. ChooseTransition relies on this when it uses the
    // looked-up index without testing it.
    if (i < 0) return false;
    const ParameterValue& v = values_[static_cast<size_t>(i)];
    ParamType type = c.parameters[static_cast<size_t>(i)].parameterType;
    double number = type == ParamType::Int ? v.i : v.f;
    bool holds = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If: holds = v.b; break;
      case AnimatorConditionMode::IfNot: holds = !v.b; break;
      case AnimatorConditionMode::Greater: holds = number > cond.threshold; break;
      case AnimatorConditionMode::Less: holds = number < cond.threshold; break;
      // For an int parameter the threshold loses its fraction here and in NotEqual: a threshold of
      // 2.7 equals 2. Greater and Less use it whole, so 3 is greater than 2.7 and 2 is less.
      case AnimatorConditionMode::Equals: holds = number == (type == ParamType::Int ? std::trunc(cond.threshold) : cond.threshold); break;
      case AnimatorConditionMode::NotEqual: holds = number != (type == ParamType::Int ? std::trunc(cond.threshold) : cond.threshold); break;
    }
    if (!holds) return false;
  }
  return true;
}

// Takes the first transition that passes every test, and at most one per call. The two times are
// the span the current state has just played, which the exit time is tested against.
void Animator::ChooseTransition(double before, double after) {
  const AnimatorController& c = *bound_;
  const AnimatorState& from = c.states[static_cast<size_t>(current_.state)];
  // Transitions from any state are tried first, then the current state's own, each in list order.
  for (int anyPass = 1; anyPass >= 0; --anyPass) {
    for (const AnimatorStateTransition& t : c.transitions) {
      // An empty from marks a transition open to any state. The first pass takes only those, the
      // second only the ones that name a state.
      if (t.from.empty() != (anyPass == 1)) continue;
      if (!anyPass && t.from != from.name) continue;
      // With neither an exit time nor a condition there is nothing to wait for, and the transition
      // would fire on every frame.
      if (!t.hasExitTime && t.conditions.empty()) continue;
      int to = c.FindState(t.to);
      if (to < 0) continue;
      // Without this, a transition from any state whose condition stays true would restart its own
      // target again and again.
      if (anyPass && to == current_.state && !t.canTransitionToSelf) continue;
      // A looping state offers its exit time once per loop; a state that does not loop, from then on.
      if (t.hasExitTime && !(from.loop ? Crossed(t.exitTime, before, after, true, false) : after >= t.exitTime))
        continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are lowered only now that every test has passed. One raised before the exit time
      // therefore stays up and is used when that time comes.
      for (const AnimatorCondition& cond : t.conditions) {
        int i = c.FindParameter(cond.parameter);
        if (c.parameters[static_cast<size_t>(i)].parameterType == ParamType::Trigger) values_[static_cast<size_t>(i)].b = false;
      }
      // The new state is not advanced in this Update; its first step comes with the next one.
      StartTransition(to, t.duration, t.offset);
      return;
    }
  }
}

void Animator::Update(float deltaTime) {
  const AnimatorController* c = Prepare();
  if (!c || current_.state < 0 || current_.state >= static_cast<int>(c->states.size())) return;
  // The animator's speed scales the whole step, fades included, while each state's own speed is
  // applied in Advance. A speed of 0 holds everything still.
  double step = static_cast<double>(deltaTime) * speed;
  std::vector<DueEvent> due;
  double before = current_.time;
  // Must run before ChooseTransition, which needs both ends of the span played in this step.
  Advance(current_, step, due);
  if (inTransition_) {
    Advance(next_, step, due);
    // The absolute value lets a fade finish under negative speed too. A fade of 0.25 seconds in
    // steps of 0.02 ends at the 13th step, at 0.26.
    transitionElapsed_ += std::fabs(step);
    if (transitionElapsed_ >= transitionDuration_) {
      // The incoming state has been playing during the fade, so it takes over at the time it has
      // reached. New transitions are looked for from the next Update, not during a fade or on its
      // last step.
      current_ = next_;
      inTransition_ = false;
    }
  } else {
    ChooseTransition(before, current_.time);
  }
  // A stable sort, so events at equal positions keep the order they were collected in: the current
  // state's before the incoming one's.
  std::stable_sort(due.begin(), due.end(), [](const DueEvent& a, const DueEvent& b) { return a.at < b.at; });
  // Sent once the playback is settled, so a handler may call Play or CrossFade without this Update
  // overwriting the result.
  SendEvents(due);
  if (c->ikPass && bound_) RunIKPass();
}

void Animator::SendEvents(const std::vector<DueEvent>& due) {
  if (due.empty()) return;
  // The components are gathered before any handler runs, because a handler may add or destroy some
  // and change the list being walked. Each reference is tested again just before use.
  std::vector<Ref<Component>> receivers;
  for (const auto& comp : sceneObject().components()) receivers.emplace_back(comp.get());
  for (const DueEvent& e : due) {
    bool received = false;
    for (const Ref<Component>& r : receivers) {
      Component* comp = r.get();
      if (!comp) continue;
      for (const MethodInfo* m : comp->type()->FindMethods(e.function)) {
        // Only a public method without parameters can receive an event. The break below ends the
        // search at the first match, so each component is called at most once per event, though
        // several components may each receive it.
        if (!m->params.empty() || m->access != Access::Public) continue;
        // Set before the call, so a handler that throws is logged as failed and not also as
        // missing.
        received = true;
        try {
          m->Invoke(comp, {});
        } catch (const std::exception& ex) {
          Log::Error(fmt::format("Animation event '{}' of state '{}' failed on '{}': {}", e.function, e.state,
                                 comp->ToString(), ex.what()),
                     comp);
        }
        break;
      }
    }
    if (!received)
      Log::Error(fmt::format("Animation event '{}' of state '{}' on '{}' has no receiver.", e.function, e.state, name()),
                 this);
  }
}

// ---------------------------------------------------------------------------------------------
// Inverse kinematics

void Animator::RunIKPass() {
  // Goals do not carry over between passes. A receiver has to set its targets and weights again in
  // each OnAnimatorIK, or they fall back to their defaults.
  lookAt_ = LookAtGoal();
  for (IKGoal& g : goals_) g = IKGoal();
  std::vector<Ref<Component>> receivers;
  for (const auto& comp : sceneObject().components())
    if (dynamic_cast<AnimatorIKReceiver*>(comp.get())) receivers.emplace_back(comp.get());
  inIKPass_ = true;
  for (const Ref<Component>& r : receivers) {
    Component* comp = r.get();
    // Tested at call time, since an earlier receiver in this pass may have destroyed or disabled
    // this one.
    if (!comp || !comp->isActiveAndEnabled()) continue;
    try {
      dynamic_cast<AnimatorIKReceiver*>(comp)->OnAnimatorIK(0);
    } catch (const std::exception& ex) {
      Log::Error(fmt::format("OnAnimatorIK of '{}' failed: {}", comp->ToString(), ex.what()), comp);
    }
  }
  // Exceptions caught inside the loop do not skip this line, so the setters are closed again after
  // a receiver fails.
  inIKPass_ = false;
  ++ikPasses_;
}

// Guards the IK setters. A value stored outside the pass would be wiped by the reset at the start
// of the next one, so the call is refused with a warning.
bool Animator::CheckInIKPass(const char* what) const {
  if (inIKPass_) return true;
  Log::Warning(fmt::format("Animator '{}': {} is only taken inside OnAnimatorIK.", name(), what), this);
  return false;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  if (!CheckInIKPass("SetLookAtWeight")) return;
  // Weights are held within 0 to 1, so 1.7 is stored as 1. Positions and rotations are stored as
  // given.
  lookAt_.weight = math::Clamp01(weight);
  lookAt_.bodyWeight = math::Clamp01(bodyWeight);
  lookAt_.headWeight = math::Clamp01(headWeight);
  lookAt_.eyesWeight = math::Clamp01(eyesWeight);
  lookAt_.clampWeight = math::Clamp01(clampWeight);
}

void Animator::SetLookAtPosition(const Vec3& position) {
  if (CheckInIKPass("SetLookAtPosition")) lookAt_.position = position;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
  // The goal's enum value is the index into goals_.
  if (CheckInIKPass("SetIKPosition")) goals_[static_cast<size_t>(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
  if (CheckInIKPass("SetIKRotation")) goals_[static_cast<size_t>(goal)].rotation = rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (CheckInIKPass("SetIKPositionWeight")) goals_[static_cast<size_t>(goal)].positionWeight = math::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (CheckInIKPass("SetIKRotationWeight")) goals_[static_cast<size_t>(goal)].rotationWeight = math::Clamp01(weight);
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  for (const HumanBone& b : humanBones) {
    if (b.bone != bone) continue;
    // An empty path means the animator's own object. The first entry for the bone decides: if its
    // path finds nothing the result is null, and later entries are not tried.
    SceneObject* o = b.path.empty() ? &sceneObject() : sceneObject().Find(b.path);
    return o ? &o->transform() : nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

void HumanBone::Bind(TypeBuilder<HumanBone>& t) {
  t.Field("bone", &HumanBone::bone);
  t.Field("path", &HumanBone::path);
}

void Animator::Bind(TypeBuilder<Animator>& t) {
  t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController);
  t.Field("speed", &Animator::speed);
  t.Field("cullingMode", &Animator::cullingMode);
  t.Field("humanBones", &Animator::humanBones);
  // Only the overloads that take names are bound, so calls made through reflection cannot use
  // hashes.
  t.Method("SetFloat", Overload<const std::string&, float>(&Animator::SetFloat), {"name", "value"});
  t.Method("GetFloat", Overload<const std::string&>(&Animator::GetFloat), {"name"});
  t.Method("SetInteger", Overload<const std::string&, int>(&Animator::SetInteger), {"name", "value"});
  t.Method("GetInteger", Overload<const std::string&>(&Animator::GetInteger), {"name"});
  t.Method("SetBool", Overload<const std::string&, bool>(&Animator::SetBool), {"name", "value"});
  t.Method("GetBool", Overload<const std::string&>(&Animator::GetBool), {"name"});
  t.Method("SetTrigger", Overload<const std::string&>(&Animator::SetTrigger), {"name"});
  t.Method("ResetTrigger", Overload<const std::string&>(&Animator::ResetTrigger), {"name"});
  // The defaults fill the trailing parameters: given just a state name, Play uses layer -1 and
  // kKeepTime, which leaves a state that is already playing alone.
  t.Method("Play", Overload<const std::string&, int, float>(&Animator::Play), {"stateName", "layer", "normalizedTime"})
      .Defaults({-1, kKeepTime});
  t.Method("CrossFade", Overload<const std::string&, float, int, float>(&Animator::CrossFade),
           {"stateName", "normalizedTransitionDuration", "layer", "normalizedTimeOffset"})
      .Defaults({-1, kKeepTime});
  t.Method("CrossFadeInFixedTime", Overload<const std::string&, float, int, float>(&Animator::CrossFadeInFixedTime),
           {"stateName", "fixedTransitionDuration", "layer", "fixedTimeOffset"})
      .Defaults({-1, 0.0f});
  t.Method("Update", &Animator::Update, {"deltaTime"});
  t.Method("Rebind", &Animator::Rebind);
}

SKATE_DEFINE_ENUM(AnimatorCullingMode, AlwaysAnimate, CullUpdateTransforms, CullCompletely)
SKATE_DEFINE_ENUM(AvatarIKGoal, LeftFoot, RightFoot, LeftHand, RightHand)
SKATE_DEFINE_ENUM(HumanBodyBones, Hips, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot,
                  Spine, Chest, Neck, Head, LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm,
                  RightLowerArm, LeftHand, RightHand)
SKATE_REGISTER_TYPE(HumanBone)
SKATE_REGISTER_TYPE(Animator)

}  // namespace engine
