// Field and method bindings (the four value kinds) through every kind of conversion, as a pass of
// the binder runs them.

#include <gtest/gtest.h>

#include <optional>

#include "game/foundation/binder/value_conversion.h"
#include "tests/game/foundation/binder_test_types.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::Value;

// Written means the target changes without a warning. Refused means the two types may be bound but
// this value fails to convert. Incompatible means the pair of types is turned down, with a
// different warning. In the last two the target keeps its old value.
enum class Outcome { Written, Refused, Incompatible };

// One row of the conversion table. The member names are plain field names of BinderValues;
// KindCase turns them into getter and setter names where the binding needs methods.
struct ValueCase {
  const char* what;
  const char* sourceMember;
  Value sourceValue;  // none: the source keeps its own (set by the fixture for object members)
  const char* targetMember;
  bool lossy;
  Outcome outcome;
  // None in a Written row marks a value the table cannot spell out; the test puts in the list {1,
  // 2}, or the target component for the "peer" row.
  Value expected;  // Written: the target's new value
};

Value Lane(BinderLane l) { return engine::Box(l); }
Value Gear(BinderGear g) { return engine::Box(g); }

// Builds the rows afresh on each call. No row depends on another, since the test gives each its
// own world and log.
std::vector<ValueCase> Cases() {
  using engine::Vec2;
  using engine::Vec3;
  using engine::Vec4;
  // The lossy flag decides only some of the number rows. 2.5f becomes 2 with it and is refused
  // without it; the double 0.1 has no exact float, so it needs the flag too. 1 << 40 is
  // 1099511627776, far past the largest int, and is refused even with the flag on.
  return {
      // The target accepts the source unchanged.
      {"same type", "v3", Value(Vec3(1, 2, 3)), "v3", false, Outcome::Written, Value(Vec3(1, 2, 3))},
      {"derived component into a base reference", "peer", Value(), "component", false, Outcome::Written, Value()},
      {"any value into Object", "count", Value(7), "anything", false, Outcome::Written, Value(7)},
      // Text form.
      {"float to text", "ratio", Value(2.5f), "text", false, Outcome::Written, Value("2.5")},
      {"vector to text", "v3", Value(Vec3(1, 2, 3)), "text", false, Outcome::Written, Value("(1.00, 2.00, 3.00)")},
      {"enum to text", "lane", Lane(BinderLane::Middle), "text", false, Outcome::Written, Value("Middle")},
      // Text is bound only to text: the compatibility test refuses the parsed types.
      {"text to number", "text", Value("3"), "count", false, Outcome::Incompatible, Value()},
      // Numbers.
      {"int to float", "count", Value(3), "ratio", false, Outcome::Written, Value(3.0f)},
      {"whole float to int", "ratio", Value(2.0f), "count", false, Outcome::Written, Value(2)},
      {"half float to int, lossy off", "ratio", Value(2.5f), "count", false, Outcome::Refused, Value()},
      {"half float to int, lossy on", "ratio", Value(2.5f), "count", true, Outcome::Written, Value(2)},
      {"double to float, lossy off", "precise", Value(0.1), "ratio", false, Outcome::Refused, Value()},
      {"double to float, lossy on", "precise", Value(0.1), "ratio", true, Outcome::Written, Value(0.1f)},
      {"long beyond int, lossy on", "big", Value(int64_t{1} << 40), "count", true, Outcome::Refused, Value()},
      {"int to long", "count", Value(-4), "big", false, Outcome::Written, Value(int64_t{-4})},
      // Enumerations.
      {"int to enum", "count", Value(2), "lane", false, Outcome::Written, Lane(BinderLane::Right)},
      {"enum to enum by number", "gear", Gear(BinderGear::Mid), "lane", false, Outcome::Written,
       Lane(BinderLane::Middle)},
      {"enum to float", "lane", Lane(BinderLane::Right), "ratio", false, Outcome::Written, Value(2.0f)},
      // Vectors.
      {"3 to 2 drops z", "v3", Value(Vec3(1, 2, 3)), "v2", false, Outcome::Written, Value(Vec2(1, 2))},
      {"2 to 3 sets z to 0", "v2", Value(Vec2(1, 2)), "v3", false, Outcome::Written, Value(Vec3(1, 2, 0))},
      {"4 to 3 drops w", "v4", Value(Vec4(1, 2, 3, 4)), "v3", false, Outcome::Written, Value(Vec3(1, 2, 3))},
      {"3 to 4 sets w to 0", "v3", Value(Vec3(1, 2, 3)), "v4", false, Outcome::Written, Value(Vec4(1, 2, 3, 0))},
      {"integer vector to float vector", "v2i", Value(engine::Vec2i(1, 2)), "v3", false, Outcome::Incompatible,
       Value()},
      // Lists.
      {"list into an object array", "floats", engine::Box(std::vector<float>{1, 2}), "items", false, Outcome::Written,
       Value()},
      {"object array into a float list", "items", Value::Array(engine::MakeArgs({Value(1.0f)})), "floats", false,
       Outcome::Incompatible, Value()},
      // Nothing converts.
      {"component to scene object", "component", Value(), "object", false, Outcome::Incompatible, Value()},
      {"colour to vector", "tint", Value(engine::Color(1, 0, 0, 1)), "v4", false, Outcome::Incompatible, Value()},
      {"bool to int", "flag", Value(true), "count", false, Outcome::Incompatible, Value()},
  };
}

// Adapts a row to one binding kind, so that a single table serves all four. With "v3",
// MethodToField reads "Get_v3" and writes "v3", while FieldToMethod reads "v3" and calls "Set_v3".
struct KindCase {
  BindingType type;
  std::string Source(const char* member) const {
    return type == BindingType::MethodToField || type == BindingType::MethodToMethod ? std::string("Get_") + member
                                                                                       : std::string(member);
  }
  std::string Target(const char* member) const {
    return type == BindingType::FieldToMethod || type == BindingType::MethodToMethod ? std::string("Set_") + member
                                                                                       : std::string(member);
  }
  // Gives the whole text for MethodToField, but only a beginning for the two kinds that call a
  // target method: the caller appends the method name. Null tells the caller to build the text
  // from the type names.
  const char* IncompatibleWarning(const char* targetMember) const {
    (void)targetMember;
    switch (type) {
      case BindingType::FieldToField: return nullptr;  // names the types: checked apart
      case BindingType::MethodToField: return "[ObjectBinder] Type mismatch between method return type and field type";
      default: return "[ObjectBinder] Method parameter mismatch for ";
    }
  }
};

class BinderValueBindingsTest : public BinderTest, public ::testing::WithParamInterface<BindingType> {};

// Lists are compared item by item, objects by identity, everything else by value.
bool SameContent(const Value& a, const Value& b) {
  // Only a pair of lists takes this path; a list against any other kind falls through to the plain
  // comparison below.
  if (a.kind() == engine::TypeKind::List && b.kind() == engine::TypeKind::List) {
    const auto& x = *a.asList();
    const auto& y = *b.asList();
    // Must come before the loop, which indexes y by the length of x.
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (!(x[i] == y[i])) return false;
    return true;
  }
  return a == b;
}

// Runs every row under one binding kind: sets the source field by reflection, binds it to the
// target, runs one pass and compares the target and the log with the row's outcome. Values are set
// and read through the fields even when the binding itself goes through Get_ and Set_ methods.
TEST_P(BinderValueBindingsTest, EveryConversionKind) {
  const KindCase kind{GetParam()};
  for (const ValueCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // Assigning the new world directly would construct it while the old one still existed, because
    // the right-hand side is evaluated first.
    world_.reset();  // one world at a time: the current world is restored as each goes
    world_ = std::make_unique<engine::World>();
    // The counts below are per row, so warnings left by an earlier Refused or Incompatible row
    // would fail a later Written one.
    log.Clear();
    engine::SceneObject& host = Make("Host");
    engine::SceneObject& sourceObject = Make("Source", &host);
    engine::SceneObject& targetObject = Make("Target", &host);
    auto* source = sourceObject.AddComponent<BinderValues>();
    auto* target = targetObject.AddComponent<BinderValues>();
    // Object references cannot be written in the table, so they are set here. The "peer" row then
    // has a component to copy, and the "component" row has a real object that must still be turned
    // down.
    source->peer = target;
    source->component = source;
    const engine::FieldInfo* from = source->type()->FindField(c.sourceMember);
    const engine::FieldInfo* to = target->type()->FindField(c.targetMember);
    // A misspelt member name in the table stops the test here, before the null pointer is used.
    ASSERT_TRUE(from && to);
    if (!c.sourceValue.isNone()) from->set(source, c.sourceValue);
    // Read before the binder exists, so it is the value a failed binding must leave in place.
    const Value before = to->get(target);

    BindingData b = Link(kind.type, &sourceObject, "BinderValues", kind.Source(c.sourceMember).c_str(), &targetObject,
                         "BinderValues", kind.Target(c.targetMember));
    b.allowLossyConversions = c.lossy;
    ObjectBinder& binder = AddBinder(host, {b});
    // Runs the pass directly, without advancing a frame.
    binder.ExecuteBindings();

    const Value after = to->get(target);
    switch (c.outcome) {
      case Outcome::Written: {
        Value expected = c.expected;
        // The order matters: the "peer" row also has no expected value, so it first receives the
        // list here and is then corrected by the next statement.
        if (expected.isNone()) expected = engine::ValueTraits<std::vector<float>>::Box({1, 2});
        if (std::string(c.sourceMember) == "peer") expected = Value(target);
        EXPECT_TRUE(SameContent(after, expected)) << after.ToString() << " instead of " << expected.ToString();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
        break;
      }
      case Outcome::Refused:
        EXPECT_TRUE(SameContent(after, before)) << after.ToString();
        // Only the start of the message is given, so the check holds whatever types the row names.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ObjectBinder] Conversion failed from "));
        break;
      case Outcome::Incompatible: {
        EXPECT_TRUE(SameContent(after, before)) << after.ToString();
        const char* warning = kind.IncompatibleWarning(c.targetMember);
        // FieldToField names both field types. MethodToField uses its fixed text, and the other
        // two kinds get the target method added, as in "[ObjectBinder] Method parameter mismatch
        // for Set_count".
        std::string expected = warning ? std::string(warning)
                                       : "[ObjectBinder] Type incompatible between " + from->type->shortName() +
                                             " and " + to->type->shortName();
        if (warning && kind.type != BindingType::MethodToField) expected += kind.Target(c.targetMember);
        EXPECT_TRUE(log.Has(LogLevel::Warning, expected)) << ::testing::PrintToString(log.Texts());
        break;
      }
    }
    // Holds for every outcome: a value that cannot be bound is reported as a warning, not an
    // error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
  }
}

// Event kinds are left out because the table has values to read, not events to raise. The last
// argument names each instance after its binding kind.
INSTANTIATE_TEST_SUITE_P(Kinds, BinderValueBindingsTest,
                         ::testing::Values(BindingType::FieldToField, BindingType::FieldToMethod,
                                           BindingType::MethodToField, BindingType::MethodToMethod),
                         [](const auto& info) { return BindingTypeName(info.param); });

}  // namespace
}  // namespace skate::testing
