#pragma once
// The shape shared by the animator wrappers: one animator controller used on one object, its
// parameters, triggers and states turned into operations with fixed names and its animation events
// into callbacks, so that scenes and node adapters drive an animation by calling a method instead of
// passing parameter names around. A wrapper is this base and a table of its controller's names
// (AnimatorWrapperTable); BindTable registers what the table names:
//
//   float, int or bool parameter P   SetP(value), GetP()
//   trigger T                        SetT(), ResetT()
//   state S of layer L               Play_<L>_<S>(): plays S on the first layer; in the method name the
//                                    blanks and dashes of L and S become underscores, the animator is
//                                    given S as it stands
//   animation event E                E(), called by the animation: raises the callbacks the table
//                                    lists for it, in that order (nothing when none is subscribed)
//
// An empty `animator` is filled once with the animator on the wrapper's own object, when the object is
// created or at the first frame as the table says (a call before that first frame looks it up then);
// a wrapper whose table says never needs it set in the scene. A wrapper without an animator warns
// once and its operations do nothing (getters give 0 or false).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/wired_event.h"

namespace skate {

// When an empty `animator` is filled from the wrapper's own object.
enum class AnimatorLookup { AtCreation, AtFirstFrame, Never };

enum class WrapperParameterKind { Float, Int, Bool, Trigger };

struct WrapperParameter {
  std::string name;
  WrapperParameterKind kind = WrapperParameterKind::Float;
  float writeFactor = 1;  // floats: the setter stores value × this; the getter reads what is stored
};

// Done by a state's Play method before the state is played.
enum class BeforePlay { Nothing, EnableAnimator, ShowFx };

struct WrapperState {
  std::string name;
  BeforePlay before = BeforePlay::Nothing;
};

// How the callbacks of the animation events are exposed.
enum class WrapperCallbacks { Events, WiredEvents };

struct WrapperRelay {
  std::string function;                // the animation event's method, called by the animation
  std::vector<std::string> callbacks;  // raised in this order
};

struct AnimatorWrapperTable {
  std::string layer = "Base Layer";
  AnimatorLookup lookup = AnimatorLookup::AtCreation;
  std::vector<WrapperParameter> parameters;
  std::vector<WrapperState> states;
  WrapperCallbacks callbackKind = WrapperCallbacks::Events;
  std::vector<std::string> callbacks;  // "<Layer>_<State>_<event>", in declaration order
  std::vector<WrapperRelay> relays;
};

class AnimatorWrapper : public engine::Behaviour {
  SKATE_TYPE(AnimatorWrapper, engine::Behaviour)

 public:
  engine::Ref<engine::Animator> animator;  // the animator driven; see the lookup above

  const AnimatorWrapperTable& table() const { return table_; }

  // A layer or state name as it appears in a method name: blanks and dashes become underscores.
  static std::string MemberName(std::string_view name);
  // The name of the Play method of a state of the table's layer.
  static std::string PlayMethodName(const AnimatorWrapperTable& table, std::string_view state);

  static void Bind(engine::TypeBuilder<AnimatorWrapper>& t);

 protected:
  explicit AnimatorWrapper(const AnimatorWrapperTable& table);

  void OnCreate() override;
  void OnStart() override;

  // The object the ShowFx step activates; wrappers with such a step override it.
  virtual engine::SceneObject* fxObject() const { return nullptr; }

  template <class D>
  static void BindTable(engine::TypeBuilder<D>& t, const AnimatorWrapperTable& table);

 private:
  engine::Animator* Target();
  void LookUp();

  void SetFloatAt(size_t parameter, float value);
  float GetFloatAt(size_t parameter);
  void SetIntAt(size_t parameter, int value);
  int GetIntAt(size_t parameter);
  void SetBoolAt(size_t parameter, bool value);
  bool GetBoolAt(size_t parameter);
  void SetTriggerAt(size_t parameter);
  void ResetTriggerAt(size_t parameter);
  void PlayAt(size_t state);
  void RaiseAll(const std::vector<size_t>& callbacks);

  static std::vector<size_t> ResolveRelay(const AnimatorWrapperTable& table, const WrapperRelay& relay);

  const AnimatorWrapperTable& table_;
  std::vector<engine::Callback<>> events_;          // one per table callback (Events)
  std::vector<engine::WiredEvent<>> wiredEvents_;   // one per table callback (WiredEvents)
  bool lookedUp_ = false;
  bool warned_ = false;
};

template <class D>
void AnimatorWrapper::BindTable(engine::TypeBuilder<D>& t, const AnimatorWrapperTable& table) {
  using Kind = WrapperParameterKind;
  auto base = [](D& w) -> AnimatorWrapper& { return w; };
  auto of = [](engine::Reflected* r) -> AnimatorWrapper& { return *static_cast<D*>(r); };
  for (size_t i = 0; i < table.parameters.size(); ++i) {
    const std::string name = MemberName(table.parameters[i].name);
    switch (table.parameters[i].kind) {
      case Kind::Float:
        t.template Function<void, float>("Set" + name, [=](D& w, float v) { base(w).SetFloatAt(i, v); }, {"value"});
        t.template Function<float>("Get" + name, [=](D& w) { return base(w).GetFloatAt(i); });
        break;
      case Kind::Int:
        t.template Function<void, int>("Set" + name, [=](D& w, int v) { base(w).SetIntAt(i, v); }, {"value"});
        t.template Function<int>("Get" + name, [=](D& w) { return base(w).GetIntAt(i); });
        break;
      case Kind::Bool:
        t.template Function<void, bool>("Set" + name, [=](D& w, bool v) { base(w).SetBoolAt(i, v); }, {"value"});
        t.template Function<bool>("Get" + name, [=](D& w) { return base(w).GetBoolAt(i); });
        break;
      case Kind::Trigger:
        t.template Function<void>("Set" + name, [=](D& w) { base(w).SetTriggerAt(i); });
        t.template Function<void>("Reset" + name, [=](D& w) { base(w).ResetTriggerAt(i); });
        break;
    }
  }
  for (size_t i = 0; i < table.states.size(); ++i)
    t.template Function<void>(PlayMethodName(table, table.states[i].name), [=](D& w) { base(w).PlayAt(i); });
  for (size_t i = 0; i < table.callbacks.size(); ++i) {
    if (table.callbackKind == WrapperCallbacks::Events)
      t.template EventAt<>(table.callbacks[i],
                           [=](engine::Reflected* r) -> engine::Callback<>& { return of(r).events_[i]; });
    else
      t.template WiredEventFieldAt<>(table.callbacks[i],
                                     [=](engine::Reflected* r) -> engine::WiredEvent<>& { return of(r).wiredEvents_[i]; });
  }
  for (const WrapperRelay& relay : table.relays)
    t.template Function<void>(relay.function, [=, order = ResolveRelay(table, relay)](D& w) { base(w).RaiseAll(order); });
}

}  // namespace skate
