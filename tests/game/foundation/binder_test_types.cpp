/*
 * Makes the test components visible to reflection by name and implements the fixture the binder
 * tests build on. The Bind functions list fields, methods and events under string names, and a
 * BindingData refers to members by the same strings, so a member left out here cannot be bound by
 * name. SKATE_REGISTER_TYPE then registers each component type. A test fills a BindingData with
 * Link, hands it to AddBinder, and gets back a binder that already holds its bindings when its
 * host becomes active.
 */
#include "tests/game/foundation/binder_test_types.h"

#include "game/foundation/binder/value_conversion.h"

namespace skate::testing {

SKATE_DEFINE_ENUM(BinderLane, Left, Middle, Right)
SKATE_DEFINE_ENUM(BinderGear, Low, Mid, High)

void BinderValues::Bind(engine::TypeBuilder<BinderValues>& t) {
// Expands once for each row of BINDER_VALUE_MEMBERS: the row for v3 binds the field "v3" and the
// methods "Get_v3" and "Set_v3". The header declares the members from the same list, so a new row
// there is declared and bound together.
#define BINDER_BIND_MEMBER(T, name)                          \
  t.Field(#name, &BinderValues::name);                       \
  t.Method("Get_" #name, &BinderValues::Get_##name);         \
  t.Method("Set_" #name, &BinderValues::Set_##name, {"value"});
  BINDER_VALUE_MEMBERS(BINDER_BIND_MEMBER)
#undef BINDER_BIND_MEMBER
}

void BinderCounter::Bind(engine::TypeBuilder<BinderCounter>& t) {
  t.Field("calls", &BinderCounter::calls);
  t.Field("received", &BinderCounter::received);
  t.Method("Next", &BinderCounter::Next);
  t.Method("Boom", &BinderCounter::Boom);
  t.Method("Take", &BinderCounter::Take, {"v"});
  // Both overloads share one name, so Overload<> picks the function pointer by parameter types; a
  // bare &BinderCounter::Twice would be ambiguous.
  t.Method("Twice", engine::Overload<>(&BinderCounter::Twice));
  t.Method("Twice", engine::Overload<int>(&BinderCounter::Twice), {"v"});
}

void BinderStepper::Bind(engine::TypeBuilder<BinderStepper>& t) { t.Field("ticks", &BinderStepper::ticks); }

void BinderMover::Bind(engine::TypeBuilder<BinderMover>& t) {
  t.Field("last", &BinderMover::last);
  // The Vec2 overload is bound first, then the pair of floats, then the empty one, which is the
  // order of declaration in the class. Keep the two in step.
  t.Method("Move", engine::Overload<engine::Vec2>(&BinderMover::Move), {"input"});
  t.Method("Move", engine::Overload<float, float>(&BinderMover::Move), {"x", "y"});
  t.Method("Move", engine::Overload<>(&BinderMover::Move));
  t.Method("Take", engine::Overload<int>(&BinderMover::Take), {"v"});
  t.Method("Take", engine::Overload<float>(&BinderMover::Take), {"v"});
}

void BinderAnimated::Bind(engine::TypeBuilder<BinderAnimated>& t) {
  t.Field("value", &BinderAnimated::value);
  // The counter `calls` is not bound, so a test reads it straight from the object, not through a
  // binding.
  t.Field("animator", &BinderAnimated::animator).Private();
  t.Method("Poke", &BinderAnimated::Poke);
}

void BinderEmitter::Bind(engine::TypeBuilder<BinderEmitter>& t) {
  t.Field("onWired", &BinderEmitter::onWired);
  t.Field("onWiredCount", &BinderEmitter::onWiredCount);
  t.Field("velocity", &BinderEmitter::velocity);
  t.Method("SetVelocity", &BinderEmitter::SetVelocity, {"v"});
  t.Event("onVelocity", &BinderEmitter::onVelocity);
  t.Event("onPair", &BinderEmitter::onPair);
  t.Event("onRatio", &BinderEmitter::onRatio);
  t.Event("onPing", &BinderEmitter::onPing);
}

void BinderReceiver::Bind(engine::TypeBuilder<BinderReceiver>& t) {
  t.Field("hits", &BinderReceiver::hits);
  t.Field("flag", &BinderReceiver::flag);
  t.Field("level", &BinderReceiver::level);
  t.Field("text", &BinderReceiver::text);
  t.Field("big", &BinderReceiver::big);
  t.Field("position", &BinderReceiver::position);
  t.Field("object", &BinderReceiver::object);
  t.Field("numbers", &BinderReceiver::numbers);
  t.Method("Process", &BinderReceiver::Process, {"v"});
  t.Method("TakeVec", &BinderReceiver::TakeVec, {"v"});
  t.Method("TakeNumber", &BinderReceiver::TakeNumber, {"v"});
  t.Method("TakeInt", &BinderReceiver::TakeInt, {"v"});
  t.Method("TakeOne", &BinderReceiver::TakeOne, {"a"});
  // TakeThree and TakePlain take the same parameter types; only TakeThree carries a default, the
  // int 7.
  t.Method("TakeThree", &BinderReceiver::TakeThree, {"a", "b", "c"}).Defaults({engine::Value(7)});
  t.Method("TakePlain", &BinderReceiver::TakePlain, {"a", "b", "c"});
  t.Method("TakeTwo", &BinderReceiver::TakeTwo, {"a", "b"});
  t.Method("Ping", &BinderReceiver::Ping);
  t.Method("Fail", &BinderReceiver::Fail);
  t.Event("onProcessed", &BinderReceiver::onProcessed);
}

SKATE_REGISTER_TYPE(BinderValues)
SKATE_REGISTER_TYPE(BinderCounter)
SKATE_REGISTER_TYPE(BinderStepper)
SKATE_REGISTER_TYPE(BinderMover)
SKATE_REGISTER_TYPE(BinderAnimated)
SKATE_REGISTER_TYPE(BinderEmitter)
SKATE_REGISTER_TYPE(BinderReceiver)

void BinderTest::SetUp() {
  WorldTest::SetUp();
  // The conversion cache is shared by the whole process, so it is emptied to keep one test's
  // entries from reaching the next.
  ValueConversion::ClearCache();
}

ObjectBinder& BinderTest::AddBinder(engine::SceneObject& host, std::vector<BindingData> bindings,
                                    const std::function<void(ObjectBinder&)>& configure) {
  const bool active = host.activeSelf();
  // Adding the component to an inactive host holds back its activation until the bindings and
  // settings are in place. On an active host it could start with an empty list.
  host.SetActive(false);
  auto* binder = host.AddComponent<ObjectBinder>();
  binder->bindings = std::move(bindings);
  if (configure) configure(*binder);
  // Restores the recorded state instead of forcing true, so a host that was inactive stays
  // inactive.
  host.SetActive(active);
  return *binder;
}

BindingData BinderTest::Link(BindingType type, engine::SceneObject* source, const std::string& sourceComponent,
                             const std::string& sourceMember, engine::SceneObject* target,
                             const std::string& targetComponent, const std::string& targetMember) {
  BindingData b;
  b.bindingType = type;
  b.sourceObject = source;
  b.sourceComponent = sourceComponent;
  b.targetObject = target;
  b.targetComponent = targetComponent;
  // The source half of the kind decides which name is filled in: MethodToField with "Get_v3" sets
  // sourceMethod and leaves sourceField and sourceEvent empty. Kinds not listed count as event
  // sources.
  switch (type) {
    case BindingType::FieldToField:
    case BindingType::FieldToMethod: b.sourceField = sourceMember; break;
    case BindingType::MethodToField:
    case BindingType::MethodToMethod: b.sourceMethod = sourceMember; break;
    default: b.sourceEvent = sourceMember; break;
  }
  // The target half is chosen separately: MethodToField with "v3" sets targetField, while kinds
  // not listed set targetMethod.
  switch (type) {
    case BindingType::FieldToField:
    case BindingType::MethodToField:
    case BindingType::EventToField: b.targetField = targetMember; break;
    default: b.targetMethod = targetMember; break;
  }
  return b;
}

}  // namespace skate::testing
