#pragma once
// Components the binder tests bind together, and a fixture that authors a binder before it is
// created, as a scene or a template would.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/wired_event.h"
#include "game/foundation/binder/object_binder.h"
#include "tests/support/world_test.h"

namespace skate::testing {

enum class BinderLane { Left = 0, Middle = 1, Right = 2 };
SKATE_DECLARE_ENUM(BinderLane)
enum class BinderGear { Low = 0, Mid = 1, High = 2 };
SKATE_DECLARE_ENUM(BinderGear)

class BinderValues;

// Every member type the conversions know, each with a getter "Get_<name>" and a setter "Set_<name>".
#define BINDER_VALUE_MEMBERS(X)                                                                             \
  X(bool, flag) X(int, count) X(int64_t, big) X(float, ratio) X(double, precise) X(std::string, text)       \
  X(engine::Vec2, v2) X(engine::Vec3, v3) X(engine::Vec4, v4) X(engine::Vec2i, v2i) X(engine::Vec3i, v3i)   \
  X(engine::Color, tint) X(BinderLane, lane) X(BinderGear, gear) X(std::vector<float>, floats)               \
  X(engine::ValueArray, items) X(engine::Ref<BinderValues>, peer) X(engine::Ref<engine::Component>, component) \
  X(engine::Ref<engine::SceneObject>, object) X(engine::Value, anything)

class BinderValues : public engine::Behaviour {
  SKATE_TYPE(BinderValues, engine::Behaviour)
 public:
#define BINDER_DECLARE_MEMBER(T, name) \
  T name{};                            \
  T Get_##name() const { return name; } \
  void Set_##name(T value) { name = value; }
  BINDER_VALUE_MEMBERS(BINDER_DECLARE_MEMBER)
#undef BINDER_DECLARE_MEMBER
  static void Bind(engine::TypeBuilder<BinderValues>& t);
};

// A source method with a visible effect, a throwing one and a name shared by two overloads.
class BinderCounter : public engine::Behaviour {
  SKATE_TYPE(BinderCounter, engine::Behaviour)
 public:
  int calls = 0;
  int received = 0;
  int Next() { return ++calls; }
  int Boom() { throw std::runtime_error("boom"); }
  void Take(int v) { received = v; }
  void Twice() {}
  void Twice(int) {}
  static void Bind(engine::TypeBuilder<BinderCounter>& t);
};

// Counts its own fixed steps, so that a binding run in the same step can copy the count.
class BinderStepper : public engine::Behaviour {
  SKATE_TYPE(BinderStepper, engine::Behaviour)
 public:
  int ticks = 0;
  static void Bind(engine::TypeBuilder<BinderStepper>& t);

 protected:
  void OnFixedStep() override { ++ticks; }
};

// Overloads in declaration order, as the racer's Move has them.
class BinderMover : public engine::Behaviour {
  SKATE_TYPE(BinderMover, engine::Behaviour)
 public:
  std::string last;
  void Move(engine::Vec2 v) { last = fmt::format("Move(Vector2 {}, {})", v.x, v.y); }
  void Move(float x, float y) { last = fmt::format("Move(Single {}, Single {})", x, y); }
  void Move() { last = "Move()"; }
  void Take(int v) { last = fmt::format("Take(Int32 {})", v); }
  void Take(float v) { last = fmt::format("Take(Single {})", v); }
  static void Bind(engine::TypeBuilder<BinderMover>& t);
};

// A component that must not be called before its animator is assigned.
class BinderAnimated : public engine::Behaviour {
  SKATE_TYPE(BinderAnimated, engine::Behaviour)
 public:
  int calls = 0;
  int value = 0;
  void Poke() { ++calls; }
  static void Bind(engine::TypeBuilder<BinderAnimated>& t);

 private:
  engine::Ref<engine::SceneObject> animator;  // unset
};

// Event sources: plain callbacks and editor-wired events.
class BinderEmitter : public engine::Behaviour {
  SKATE_TYPE(BinderEmitter, engine::Behaviour)
 public:
  engine::Callback<engine::Vec3> onVelocity;
  engine::Callback<float, float> onPair;
  engine::Callback<float> onRatio;
  engine::Callback<> onPing;
  engine::WiredEvent<> onWired;
  engine::WiredEvent<int> onWiredCount;

  // The mover's request and answer: the answer replaces the velocity inside the raise.
  engine::Vec3 velocity{0};
  engine::Vec3 velocityAfterRaise{0};
  void SetVelocity(engine::Vec3 v) { velocity = v; }
  void Step(engine::Vec3 v) {
    velocity = v;
    onVelocity.Raise(velocity);
    velocityAfterRaise = velocity;
  }
  static void Bind(engine::TypeBuilder<BinderEmitter>& t);
};

class BinderReceiver : public engine::Behaviour {
  SKATE_TYPE(BinderReceiver, engine::Behaviour)
 public:
  engine::Callback<engine::Vec3> onProcessed;
  int calls = 0;
  std::vector<std::string> seen;
  // Field-update targets.
  int hits = 0;
  bool flag = false;
  float level = 0;
  std::string text;
  int64_t big = 5;
  engine::Vec3 position{1, 2, 3};
  engine::Ref<engine::SceneObject> object;
  std::vector<int> numbers{1, 2};

  void Process(engine::Vec3 v) { onProcessed.Raise(v * 0.5f); }
  void TakeVec(engine::Vec3 v) { Note(fmt::format("TakeVec({}, {}, {})", v.x, v.y, v.z)); }
  void TakeNumber(float v) { Note(fmt::format("TakeNumber({})", v)); }
  void TakeInt(int v) { Note(fmt::format("TakeInt({})", v)); }
  void TakeOne(float a) { Note(fmt::format("TakeOne({})", a)); }
  void TakeThree(float a, float b, int c) { Note(fmt::format("TakeThree({}, {}, {})", a, b, c)); }
  void TakePlain(float a, float b, int c) { Note(fmt::format("TakePlain({}, {}, {})", a, b, c)); }
  void TakeTwo(int a, int b) { Note(fmt::format("TakeTwo({}, {})", a, b)); }
  void Ping() { Note("Ping()"); }
  void Fail() { throw std::runtime_error("boom"); }
  static void Bind(engine::TypeBuilder<BinderReceiver>& t);

 private:
  void Note(std::string s) {
    ++calls;
    seen.push_back(std::move(s));
  }
};

class BinderTest : public WorldTest {
 protected:
  void SetUp() override;

  // A binder on `host`, its bindings and settings authored before it is created.
  ObjectBinder& AddBinder(engine::SceneObject& host, std::vector<BindingData> bindings,
                          const std::function<void(ObjectBinder&)>& configure = {});
  // A binding of `type` between the members named `sourceMember` and `targetMember`.
  static BindingData Link(BindingType type, engine::SceneObject* source, const std::string& sourceComponent,
                          const std::string& sourceMember, engine::SceneObject* target,
                          const std::string& targetComponent, const std::string& targetMember);
};

}  // namespace skate::testing
