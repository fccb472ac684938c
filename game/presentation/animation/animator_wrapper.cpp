/*
 * Turns the indexes captured by BindTable into calls on one animator. Each parameter or state
 * operation asks Target for the animator, which may first search the wrapper's own object, and
 * does nothing or gives 0 or false when there is none. Names come from the shared table, so an
 * index is valid only for the table the wrapper was built with. Animation events run the other
 * way: their callback names are resolved to indexes at registration, and RaiseAll raises the
 * wrapper's own callbacks by those indexes.
 */
#include "game/presentation/animation/animator_wrapper.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace skate {

// Sizes only the vector that callbackKind selects, one slot per table callback. The other stays
// empty, so RaiseAll and BindTable must branch on the same kind. The table is held by reference
// and must outlive the wrapper.
AnimatorWrapper::AnimatorWrapper(const AnimatorWrapperTable& table) : table_(table) {
  if (table.callbackKind == WrapperCallbacks::Events)
    events_.resize(table.callbacks.size());
  else
    wiredEvents_.resize(table.callbacks.size());
}

std::string AnimatorWrapper::MemberName(std::string_view name) {
  std::string out(name);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
  return out;
}

// Layer "Base Layer" and state "Idle-Loop" give "Play_Base_Layer_Idle_Loop".
std::string AnimatorWrapper::PlayMethodName(const AnimatorWrapperTable& table, std::string_view state) {
  return "Play_" + MemberName(table.layer) + "_" + MemberName(state);
}

// Runs while BindTable registers the type, so an unknown callback name throws then, not when the
// animation fires. A name listed twice is raised twice.
std::vector<size_t> AnimatorWrapper::ResolveRelay(const AnimatorWrapperTable& table, const WrapperRelay& relay) {
  std::vector<size_t> order;
  for (const std::string& name : relay.callbacks) {
    auto it = std::find(table.callbacks.begin(), table.callbacks.end(), name);
    if (it == table.callbacks.end())
      throw engine::ReflectError("The animation event " + relay.function + " names no callback " + name);
    order.push_back(static_cast<size_t>(it - table.callbacks.begin()));
  }
  return order;
}

void AnimatorWrapper::OnCreate() {
  if (table_.lookup == AnimatorLookup::AtCreation) LookUp();
}

void AnimatorWrapper::OnStart() {
  if (table_.lookup == AnimatorLookup::AtFirstFrame && !lookedUp_) LookUp();
}

void AnimatorWrapper::LookUp() {
  // Set even when nothing is found, so Target does not repeat a failed search on every call.
  lookedUp_ = true;
  if (!animator) animator = GetComponent<engine::Animator>();
}

engine::Animator* AnimatorWrapper::Target() {
  if (!animator && !lookedUp_ && table_.lookup != AnimatorLookup::Never) LookUp();
  engine::Animator* a = animator.get();
  if (!a && !warned_) {
    warned_ = true;
    engine::Log::Warning("[" + type()->name() + "] No animator on '" + sceneObject().name() +
                             "' or set on the wrapper: its calls do nothing.",
                         this);
  }
  return a;
}

void AnimatorWrapper::SetFloatAt(size_t parameter, float value) {
  const WrapperParameter& p = table_.parameters[parameter];
  // With a writeFactor of 0.5, setting 4 stores 2; GetFloatAt does not divide it back.
  if (engine::Animator* a = Target()) a->SetFloat(p.name, value * p.writeFactor);
}

float AnimatorWrapper::GetFloatAt(size_t parameter) {
  engine::Animator* a = Target();
  return a ? a->GetFloat(table_.parameters[parameter].name) : 0.0f;
}

void AnimatorWrapper::SetIntAt(size_t parameter, int value) {
  if (engine::Animator* a = Target()) a->SetInteger(table_.parameters[parameter].name, value);
}

int AnimatorWrapper::GetIntAt(size_t parameter) {
  engine::Animator* a = Target();
  return a ? a->GetInteger(table_.parameters[parameter].name) : 0;
}

void AnimatorWrapper::SetBoolAt(size_t parameter, bool value) {
  if (engine::Animator* a = Target()) a->SetBool(table_.parameters[parameter].name, value);
}

bool AnimatorWrapper::GetBoolAt(size_t parameter) {
  engine::Animator* a = Target();
  return a && a->GetBool(table_.parameters[parameter].name);
}

void AnimatorWrapper::SetTriggerAt(size_t parameter) {
  if (engine::Animator* a = Target()) a->SetTrigger(table_.parameters[parameter].name);
}

void AnimatorWrapper::ResetTriggerAt(size_t parameter) {
  if (engine::Animator* a = Target()) a->ResetTrigger(table_.parameters[parameter].name);
}

void AnimatorWrapper::PlayAt(size_t state) {
  engine::Animator* a = Target();
  if (!a) return;
  const WrapperState& s = table_.states[state];
  switch (s.before) {
    case BeforePlay::Nothing: break;
    // A camera keeps its animator switched off until its shot starts.
    case BeforePlay::EnableAnimator: a->setEnabled(true); break;
    case BeforePlay::ShowFx:
      // fxObject is null unless a wrapper overrides it; the state is then played without
      // activating anything.
      if (engine::SceneObject* fx = fxObject()) fx->SetActive(true);
      break;
  }
  a->Play(s.name, 0);
}

void AnimatorWrapper::RaiseAll(const std::vector<size_t>& callbacks) {
  for (size_t i : callbacks) {
    if (table_.callbackKind == WrapperCallbacks::Events)
      events_[i].Raise();
    else
      wiredEvents_[i].Invoke();
  }
}

void AnimatorWrapper::Bind(engine::TypeBuilder<AnimatorWrapper>& t) { t.Field("animator", &AnimatorWrapper::animator); }

SKATE_REGISTER_TYPE(AnimatorWrapper)

}  // namespace skate
