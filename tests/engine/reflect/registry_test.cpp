// The type registry over a small hierarchy: names, bases, interfaces, members in declaration order,
// and reading and writing every kind of member by name.

#include <gtest/gtest.h>

#include "engine/reflect/type_info.h"
#include "tests/engine/reflect/reflect_test_types.h"
#include "tests/support/world_test.h"

namespace {

using engine::TypeRegistry;
using engine::Value;
using skate::testing::WorldTest;

// Reduces field descriptions to their names, keeping the order, so a whole layout can be compared
// in one expectation.
std::vector<std::string> Names(const std::vector<const engine::FieldInfo*>& fs) {
  std::vector<std::string> out;
  for (auto* f : fs) out.push_back(f->name);
  return out;
}

TEST(Registry, NamesBasesInterfacesAndLookUp) {
  const engine::TypeInfo* car = TypeRegistry::Get().Find("Car");
  ASSERT_NE(car, nullptr);
  // The same description is returned by name and by C++ type, so types can be compared by pointer.
  // The lookup name has no namespace.
  EXPECT_EQ(car, rt::Car::StaticType());
  EXPECT_EQ(car->base(), rt::Vehicle::StaticType());
  EXPECT_TRUE(car->IsA(engine::Behaviour::StaticType()));
  EXPECT_TRUE(car->IsA(rt::IHonk::StaticType()));
  EXPECT_TRUE(car->IsA("IHonk"));
  // IsAssignableFrom reads from the receiving side: a Vehicle slot takes a Car, but a Car slot
  // does not take a Vehicle.
  EXPECT_TRUE(rt::Vehicle::StaticType()->IsAssignableFrom(car));
  EXPECT_FALSE(car->IsAssignableFrom(rt::Vehicle::StaticType()));
  EXPECT_TRUE(engine::types::Any()->IsAssignableFrom(car));

  const engine::TypeInfo* nested = TypeRegistry::Get().Find("sample_data_controller::Data");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->shortName(), "Data");
  EXPECT_EQ(nested->kind(), engine::TypeKind::Record);

  auto made = car->Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->type(), car);
  // CastTo yields the address of the IHonk part inside the object, which is why the static_cast
  // goes straight to IHonk*. The pointer borrows from made and must not be used after made is
  // gone.
  auto* honk = static_cast<rt::IHonk*>(rt::IHonk::StaticType()->CastTo(made.get()));
  ASSERT_NE(honk, nullptr);
  EXPECT_EQ(honk->Honk(), "beep");
  EXPECT_FALSE(rt::IHonk::StaticType()->canCreate());
}

// The expected list starts with Car's own turbo, continues with Vehicle's fields in the order of
// its Bind, and ends with enabled, which neither of them binds. Adding or moving a Field call in
// Vehicle::Bind means changing this list.
TEST(Registry, FieldsInDeclarationOrderOwnFirstThenInherited) {
  std::vector<std::string> names = Names(rt::Car::StaticType()->Fields());
  std::vector<std::string> expected = {"turbo",  "speed", "wheels", "label",       "offset", "mood",
                                       "buddy",  "leader", "anchor", "garage",     "gears",  "stats",
                                       "sharedStats", "extra", "onArrive", "onScore", "secret", "tuning",
                                       "enabled"};
  EXPECT_EQ(names, expected);
  const engine::FieldInfo* secret = rt::Car::StaticType()->FindField("secret");
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->access, engine::Access::Private);
  // A private field is not serialized by default; tuning is also private but was bound with
  // Serialized().
  EXPECT_FALSE(secret->serialized);
  EXPECT_TRUE(rt::Car::StaticType()->FindField("tuning")->serialized);
  EXPECT_TRUE(rt::Car::StaticType()->FindField("speed")->HasAttribute("Tooltip"));
}

class RegistryMembers : public WorldTest {
 protected:
  rt::Car& MakeCar() { return *Make("Car").AddComponent<rt::Car>(); }
};

// Writes by name and then checks the C++ members directly, so an error shared by setter and getter
// cannot cancel itself out. The getters are checked separately afterwards.
TEST_F(RegistryMembers, EveryKindOfFieldReadsAndWritesByName) {
  rt::Car& car = MakeCar();
  engine::SceneObject& other = Make("Other");
  rt::Vehicle* leader = other.AddComponent<rt::Vehicle>();
  const engine::TypeInfo* t = car.type();
  // The lookup result is used without a null check, so the names passed to set and get have to be
  // registered fields. The type is Car's, yet inherited fields are found as well.
  auto set = [&](const char* name, const Value& v) { t->FindField(name)->set(&car, v); };
  auto get = [&](const char* name) { return t->FindField(name)->get(&car); };

  set("turbo", 3.5f);
  set("speed", 12.0f);
  set("wheels", 6);
  set("label", "truck");
  set("offset", engine::Vec3(1, 2, 3));
  set("mood", engine::Box(rt::Mood::Angry));
  set("buddy", Value(&other));
  set("leader", Value(leader));
  set("anchor", Value(&other.transform()));
  set("gears", engine::Box(std::vector<float>{1, 2.5f}));
  // The record is changed as a local and boxed whole; setting "stats" replaces the entire member,
  // not just level.
  rt::Stats s;
  s.level = 9;
  set("stats", engine::Box(s));
  set("extra", Value(engine::Vec2(4, 5)));
  set("secret", 42);

  EXPECT_EQ(car.turbo, 3.5f);
  EXPECT_EQ(car.speed, 12.0f);
  EXPECT_EQ(car.wheels, 6);
  EXPECT_EQ(car.label, "truck");
  EXPECT_EQ(car.offset, engine::Vec3(1, 2, 3));
  EXPECT_EQ(car.mood, rt::Mood::Angry);
  EXPECT_EQ(car.buddy.get(), &other);
  EXPECT_EQ(car.leader.get(), leader);
  EXPECT_EQ(car.anchor.get(), &other.transform());
  EXPECT_EQ(car.gears, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(car.stats.level, 9);
  EXPECT_EQ(car.extra.asVector2(), engine::Vec2(4, 5));
  // Access::Private describes the field but does not stop reflection from writing it.
  EXPECT_EQ(car.secretValue(), 42);

  // Boxed values keep their own type: the enumeration prints its name, the record reports Stats,
  // and the vector reads as a list.
  EXPECT_EQ(get("mood").ToString(), "Angry");
  EXPECT_EQ(get("buddy").asObject(), &other);
  EXPECT_EQ(get("stats").asRecord()->type(), rt::Stats::StaticType());
  EXPECT_EQ(get("gears").asList()->size(), 2u);

  // Unboxing is strict: a value of another type is refused and the field keeps its value.
  EXPECT_THROW(set("wheels", 2.0f), engine::ReflectError);
  // other does carry a Vehicle component, but no search for it takes place: the scene object
  // itself is the wrong type for this field.
  EXPECT_THROW(set("leader", Value(&other)), engine::ReflectError);
  EXPECT_EQ(car.wheels, 6);

  // A reference whose target is destroyed reads as none.
  world().DestroyImmediate(&other);
  // After the destruction, other and leader no longer name live objects, so only the reference
  // stored in the car may be read.
  EXPECT_TRUE(get("buddy").isNull());
}

TEST_F(RegistryMembers, PropertiesMethodsAndDefaults) {
  rt::Car& car = MakeCar();
  const engine::TypeInfo* t = car.type();
  const engine::PropertyInfo* speed = t->FindProperty("Speed");
  ASSERT_NE(speed, nullptr);
  // Goes through setSpeed and Speed, unlike the field named "speed", which reaches the same float
  // directly.
  speed->set(&car, 8.0f);
  EXPECT_EQ(speed->get(&car).asFloat(), 8.0f);

  const engine::MethodInfo* add = t->FindMethod("Add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Invoke(&car, {2, 3}).asInt(), 5);
  // The default is only a description that callers may use: Invoke with {2} alone throws below
  // instead of adding 10.
  ASSERT_TRUE(add->params[1].defaultValue.has_value());
  EXPECT_EQ(add->params[1].defaultValue->asInt(), 10);
  EXPECT_FALSE(add->params[0].defaultValue.has_value());
  EXPECT_THROW(add->Invoke(&car, {2}), engine::ReflectError);
  EXPECT_EQ(t->FindMethod("Honk")->Invoke(&car, {}).asString(), "beep");
  // The method's own exception reaches the caller of Invoke.
  EXPECT_THROW(t->FindMethod("Fail")->Invoke(&car, {}), std::runtime_error);
}

TEST_F(RegistryMembers, OverloadsKeepDeclarationOrder) {
  rt::Car& car = MakeCar();
  // Returns all overloads of the name, while FindMethod returns only the first of them. The count
  // is asserted because the indexes below depend on it.
  std::vector<const engine::MethodInfo*> boosts = car.type()->FindMethods("Boost");
  ASSERT_EQ(boosts.size(), 3u);
  // Types are named Single and Int32 here, not float and int.
  EXPECT_EQ(boosts[0]->ParamTypeNames(), "Single");
  EXPECT_EQ(boosts[1]->ParamTypeNames(), "Single, Int32");
  EXPECT_EQ(boosts[2]->ParamTypeNames(), "Int32");
  EXPECT_EQ(boosts[1]->params[1].defaultValue->asInt(), 3);
  EXPECT_EQ(car.type()->FindMethod("Boost"), boosts[0]);
  // The first overload whose parameters take the arguments, in declaration order.
  auto pick = [&](std::initializer_list<Value> args) -> const engine::MethodInfo* {
    for (const engine::MethodInfo* m : boosts) {
      // Comparing the counts first also keeps the index into params within range in the loop
      // below.
      if (m->params.size() != args.size()) continue;
      bool ok = true;
      size_t i = 0;
      // An int is not assignable to a Single parameter. For {7} the first overload fails on type,
      // the second on count, and the third is chosen, giving "Boost(int 7)".
      for (const Value& a : args) ok = ok && m->params[i++].type->IsAssignableFrom(a.type());
      if (ok) return m;
    }
    return nullptr;
  };
  pick({2.0f})->Invoke(&car, {2.0f});
  pick({7})->Invoke(&car, {7});
  pick({1.5f, 2})->Invoke(&car, {1.5f, 2});
  EXPECT_EQ(car.calls, (std::vector<std::string>{"Boost(2.000000)", "Boost(int 7)", "Boost(1.500000,2)"}));
}

TEST_F(RegistryMembers, EventsAcceptHandlersByNameAndRemoveEqualOnes) {
  rt::Car& car = MakeCar();
  const engine::EventInfo* onSpeed = car.type()->FindEvent("onSpeed");
  ASSERT_NE(onSpeed, nullptr);
  EXPECT_EQ(onSpeed->ParamTypeNames(), "Single");
  EXPECT_FALSE(onSpeed->hasSubscribers(&car));

  std::vector<float> seen;
  // Only the address of this variable is used, as part of the key; its value is never read.
  int binding = 0;  // a handler's identity: its owner and a tag
  // Each call builds a new closure, and closures cannot be compared; two handlers count as equal
  // because both carry the key made of &binding and 1.
  auto makeHandler = [&] {
    return engine::DynamicHandler(engine::DynamicHandler::Base::WithKey(
        [&](std::span<const Value> args) { seen.push_back(args[0].asFloat()); }, engine::DelegateKey::Tagged(&binding, 1)));
  };
  onSpeed->add(&car, makeHandler());
  EXPECT_TRUE(onSpeed->hasSubscribers(&car));
  car.onSpeed.Raise(3.0f);
  onSpeed->remove(&car, makeHandler());  // a fresh but equal handler
  EXPECT_FALSE(onSpeed->hasSubscribers(&car));
  car.onSpeed.Raise(4.0f);
  // The 4 raised after the removal must not appear, so the list holds only the 3.
  EXPECT_EQ(seen, std::vector<float>{3.0f});
}

}  // namespace
