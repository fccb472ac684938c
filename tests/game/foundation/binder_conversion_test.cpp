// The binder's compatibility test and value conversion: every conversion rule, the lossy-number
// rule, text parsing, fall-backs and the shared cache.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/reflect/number_format.h"
#include "game/foundation/binder/value_conversion.h"
#include "tests/game/foundation/binder_test_types.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::TypeInfo;
using engine::TypeOf;
using engine::Value;
namespace types = engine::types;

// Boxing keeps the enumeration's own type; a plain number would take the number rules instead.
Value Lane(BinderLane l) { return engine::Box(l); }
Value Gear(BinderGear g) { return engine::Box(g); }

class BinderConversionTest : public BinderTest {
 protected:
  // Detailed logging is on, so a failure that falls back to a default is logged as well. An empty
  // result means that the conversion was refused and there is nothing to store.
  std::optional<Value> Convert(const Value& v, const TypeInfo* target, bool lossy) {
    return ValueConversion::ConvertValue(v, target, lossy, true);
  }
};

// One row of the table. There are three outcomes: a converted value without a warning, a default
// value with a warning, and a refusal with a warning.
struct ConversionCase {
  const char* what;
  Value value;
  const TypeInfo* target;
  bool lossy;
  // A present Value() is not the same as an empty optional: the first is a successful conversion
  // to none, the second a refusal.
  std::optional<Value> expected;  // empty: refused
  // Null demands that no warning at all was logged for the row.
  const char* warning;            // the logged conversion failure, if any
};

TEST_F(BinderConversionTest, EveryRuleOfTheConversionTable) {
  const TypeInfo* lane = TypeOf<BinderLane>();
  // Unreadable text and unsupported pairs fall back to the target's zero value, while a number
  // that does not fit is refused. So the text "2147483648" gives 0 for an int, but the long 1 <<
  // 40 gives nothing, even with lossy conversions allowed. The number 16777217 is 2^24 + 1, one
  // more than a float can hold exactly, so it counts as lossy. Halves round to the even neighbour:
  // 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  const ConversionCase cases[] = {
      // Nothing to convert.
      {"none to a number", Value(), types::Int(), false, Value(0), nullptr},
      {"none to a vector", Value(), types::Vector3(), false, Value(engine::Vec3(0)), nullptr},
      {"none to text", Value(), types::String(), false, Value(), nullptr},
      // 1. accepted unchanged.
      {"number into Object", Value(3), types::Any(), false, Value(3), nullptr},
      // 2. text form.
      {"float to text", Value(2.5f), types::String(), false, Value("2.5"), nullptr},
      {"vector to text", Value(engine::Vec3(1, 2, 3)), types::String(), false, Value("(1.00, 2.00, 3.00)"), nullptr},
      {"enum to text", Lane(BinderLane::Right), types::String(), false, Value("Right"), nullptr},
      {"bool to text", Value(true), types::String(), false, Value("True"), nullptr},
      // 4. parsing.
      {"integer text", Value(" -12 "), types::Int(), false, Value(-12), nullptr},
      {"long text", Value("9000000000"), types::Long(), false, Value(int64_t{9000000000}), nullptr},
      {"integer text out of range", Value("2147483648"), types::Int(), false, Value(0),
       "[ObjectBinder] Conversion failed from String to Int32: Value was either too large or too small for an Int32."},
      {"grouped float text", Value("1,234.5"), types::Float(), false, Value(1234.5f), nullptr},
      {"exponent text", Value("2.5e3"), types::Double(), false, Value(2500.0), nullptr},
      {"bad number text", Value("abc"), types::Float(), false, Value(0.0f),
       "[ObjectBinder] Conversion failed from String to Single: Input string was not in a correct format."},
      {"empty text to a number", Value(""), types::Int(), false, Value(0), nullptr},
      {"bool text", Value("tRuE"), types::Bool(), false, Value(true), nullptr},
      {"bad bool text", Value("yes"), types::Bool(), false, Value(false),
       "[ObjectBinder] Conversion failed from String to Boolean: String 'yes' was not recognized as a valid Boolean."},
      {"vector text", Value("(1, 2.5, -3)"), types::Vector3(), false, Value(engine::Vec3(1, 2.5f, -3)), nullptr},
      {"vector text with extra parts", Value("1,2,3,4,5"), types::Vector2(), false, Value(engine::Vec2(1, 2)), nullptr},
      {"short vector text", Value("(1, 2)"), types::Vector3(), false, Value(engine::Vec3(0)),
       "[ObjectBinder] Conversion failed from String to Vector3: Invalid Vector3 format"},
      {"vector4 text", Value("(1, 2, 3, 4)"), types::Vector4(), false, Value(engine::Vec4(1, 2, 3, 4)), nullptr},
      {"html colour", Value("#FF000080"), types::Color(), false, Value(engine::Color(1, 0, 0, 128.0f / 255.0f)),
       nullptr},
      {"named colour", Value("red"), types::Color(), false, Value(engine::Color(1, 0, 0, 1)), nullptr},
      {"bad colour", Value("#12"), types::Color(), false, Value(engine::Color(0, 0, 0, 0)),
       "[ObjectBinder] Conversion failed from String to Color: Invalid Color format"},
      {"enum member text", Value("middle"), lane, false, Lane(BinderLane::Middle), nullptr},
      {"unknown member text", Value("Up"), lane, false, Lane(BinderLane::Left),
       "[ObjectBinder] Conversion failed from String to BinderLane: Requested value 'Up' was not found."},
      {"text of an unparsed type", Value("x"), types::Quaternion(), false, Value(engine::Quat(0, 0, 0, 0)),
       "[ObjectBinder] Conversion failed from String to Quaternion: Cannot parse 'x' to Quaternion"},
      // 5. numbers, with the lossy rule.
      {"int to float", Value(3), types::Float(), false, Value(3.0f), nullptr},
      {"whole float to int", Value(2.0f), types::Int(), false, Value(2), nullptr},
      {"half float to int, lossy off", Value(2.5f), types::Int(), false, std::nullopt,
       "[ObjectBinder] Conversion failed from Single to Int32: Lossy conversion from Single to Int32 not allowed"},
      {"half float to int rounds to even", Value(2.5f), types::Int(), true, Value(2), nullptr},
      {"half float to int rounds to even, upward", Value(3.5f), types::Int(), true, Value(4), nullptr},
      {"negative half", Value(-2.5), types::Long(), true, Value(int64_t{-2}), nullptr},
      {"double to float, lossy off", Value(0.1), types::Float(), false, std::nullopt,
       "[ObjectBinder] Conversion failed from Double to Single: Lossy conversion from Double to Single not allowed"},
      {"double to float, lossy on", Value(0.1), types::Float(), true, Value(0.1f), nullptr},
      {"float to double", Value(0.1f), types::Double(), false, Value(static_cast<double>(0.1f)), nullptr},
      {"int beyond float precision", Value(16777217), types::Float(), false, std::nullopt,
       "[ObjectBinder] Conversion failed from Int32 to Single: Lossy conversion from Int32 to Single not allowed"},
      {"long out of int range, lossy on", Value(int64_t{1} << 40), types::Int(), true, std::nullopt,
       "[ObjectBinder] Conversion failed from Int64 to Int32: Value was either too large or too small for an Int32."},
      {"not a number to int", Value(std::nan("")), types::Int(), true, std::nullopt,
       "[ObjectBinder] Conversion failed from Double to Int32: Value was either too large or too small for an Int32."},
      // 6. to an enumeration by number.
      {"int to enum", Value(2), lane, false, Lane(BinderLane::Right), nullptr},
      {"enum to another enum", Gear(BinderGear::Mid), lane, false, Lane(BinderLane::Middle), nullptr},
      {"whole float to enum", Value(1.0f), lane, false, Lane(BinderLane::Middle), nullptr},
      {"half float to enum", Value(1.5f), lane, false, std::nullopt,
       "[ObjectBinder] Conversion failed from Single to BinderLane: Lossy conversion from Single to Int64 not allowed"},
      // 7. from an enumeration to a number.
      {"enum to int", Lane(BinderLane::Right), types::Int(), false, Value(2), nullptr},
      {"enum to float", Lane(BinderLane::Right), types::Float(), false, Value(2.0f), nullptr},
      // 8. vectors.
      {"3 to 2 drops z", Value(engine::Vec3(1, 2, 3)), types::Vector2(), false, Value(engine::Vec2(1, 2)), nullptr},
      {"2 to 3 sets z to 0", Value(engine::Vec2(1, 2)), types::Vector3(), false, Value(engine::Vec3(1, 2, 0)), nullptr},
      {"4 to 3 drops w", Value(engine::Vec4(1, 2, 3, 4)), types::Vector3(), false, Value(engine::Vec3(1, 2, 3)),
       nullptr},
      {"3 to 4 sets w to 0", Value(engine::Vec3(1, 2, 3)), types::Vector4(), false, Value(engine::Vec4(1, 2, 3, 0)),
       nullptr},
      {"integer vector to float vector", Value(engine::Vec2i(1, 2)), types::Vector3(), false,
       Value(engine::Vec3(0)),
       "[ObjectBinder] Conversion failed from Vector2Int to Vector3: Cannot convert Vector2Int to Vector3"},
      // 11. the general conversion between primitives.
      {"bool to int", Value(true), types::Int(), false, Value(1), nullptr},
      {"number to bool", Value(5), types::Bool(), false, Value(true), nullptr},
      {"vector to int", Value(engine::Vec3(1)), types::Int(), false, Value(0),
       "[ObjectBinder] Conversion failed from Vector3 to Int32: Invalid cast from 'Vector3' to 'Int32'."},
      // 12. nothing converts.
      {"vector to quaternion", Value(engine::Vec3(1)), types::Quaternion(), false, Value(engine::Quat(0, 0, 0, 0)),
       "[ObjectBinder] Conversion failed from Vector3 to Quaternion: Cannot convert Vector3 to Quaternion"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each row, so that a warning from an earlier row cannot satisfy or spoil this
    // one.
    log.Clear();
    std::optional<Value> out = Convert(c.value, c.target, c.lossy);
    // This has to stop the test, because the comparison below reads the expected value whenever a
    // result is present.
    ASSERT_EQ(out.has_value(), c.expected.has_value());
    if (out) {
      EXPECT_EQ(*out, *c.expected) << out->ToString();
    }
    if (c.warning) {
      EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning)) << ::testing::PrintToString(log.Texts());
    } else {
      // The count catches a warning of whatever text, which a search for one message would miss.
      EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
    }
  }
}

TEST_F(BinderConversionTest, IntegersAndVectorsReadTheDeviceFormatFloatsTheInvariantOne) {
  // A device that swaps comma and point and writes its own minus sign. Every number below is
  // chosen so that the device format and the invariant one read it differently or only one of them
  // accepts it.
  engine::NumberFormat device;
  device.decimalSeparator = ",";
  device.groupSeparator = ".";
  device.negativeSign = "\u2212";  // the minus sign some languages write
  // The device format is shared by the whole process, so it outlives this test unless it is put
  // back.
  engine::NumberFormat::SetDevice(device);
  // The destructor puts the format back however the test ends, including an early return from a
  // failed assertion or an exception.
  struct ResetDevice {
    ~ResetDevice() { engine::NumberFormat::ResetDevice(); }
  } reset;

  // An integer is read with the device's minus sign, so this gives -5.
  EXPECT_EQ(Convert(Value("\u22125"), types::Int(), false), Value(-5));
  // The comma still separates the parts of a vector although it is the decimal separator here;
  // only the parts themselves follow the device format.
  EXPECT_EQ(Convert(Value("(\u22121, 2)"), types::Vector2(), false), Value(engine::Vec2(-1, 2)));
  // Floating-point text takes the plain hyphen and the decimal point on each device, which keeps
  // authored data readable everywhere.
  EXPECT_EQ(Convert(Value("-2.5"), types::Double(), false), Value(-2.5));
  EXPECT_EQ(Convert(Value("1,5"), types::Float(), false), Value(15.0f));  // the invariant comma groups digits
  // The plain hyphen is not this device's minus sign, so the text fails to parse and the result is
  // the fall-back 0 with a warning, not a refusal.
  EXPECT_EQ(Convert(Value("-5"), types::Int(), false), Value(0));          // not a number on this device
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[ObjectBinder] Conversion failed from String to Int32: Input string was not in a correct format."));
}

TEST_F(BinderConversionTest, ListsAreHandedOverUnchanged) {
  // A typed list given to a target that takes a list of values of mixed types.
  auto floats = engine::Box(std::vector<float>{1, 2});
  std::optional<Value> out = Convert(floats, types::ValueArray(), false);
  ASSERT_TRUE(out);
  // The result must carry the target's type, as storing it is checked against that type and not
  // against the original vector of floats.
  EXPECT_EQ(out->type(), types::ValueArray());
  EXPECT_EQ(out->asList(), floats.asList());  // the same items
}

TEST_F(BinderConversionTest, FailuresFallBackQuietlyWithoutDetailedLogging) {
  // The last argument turns detailed logging off. The caller still gets the default 0 but has no
  // sign that the text was bad.
  std::optional<Value> out = ValueConversion::ConvertValue(Value("abc"), types::Int(), false, false);
  EXPECT_EQ(out, Value(0));
  EXPECT_TRUE(log.entries().empty());
  // A refusal is always reported: the target is left unchanged.
  EXPECT_FALSE(ValueConversion::ConvertValue(Value(2.5f), types::Int(), false, false));
  // Exactly one warning: the fall-back above stayed silent and only the refusal was logged, with
  // detailed logging off in both calls.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// This test sees types only, never a value, and is stricter than the conversion itself. Text to
// int is incompatible here, although ConvertValue parses "-12", and bool to int is incompatible,
// although true converts to 1. On the other side, float to int is compatible even though a value
// such as 2.5 may be refused later.
TEST_F(BinderConversionTest, CompatibilityOfDeclaredTypes) {
  const TypeInfo* lane = TypeOf<BinderLane>();
  const TypeInfo* values = BinderValues::StaticType();
  const TypeInfo* component = engine::Component::StaticType();
  // The order matters, as compatibility is not symmetric: a BinderValues can go to a Component,
  // but a Component cannot go to a BinderValues.
  struct Pair {
    const TypeInfo* source;
    const TypeInfo* target;
    bool compatible;
  };
  // The null source stands for a type that is not known and fits nothing.
  const Pair pairs[] = {
      {nullptr, types::Int(), false},
      {types::Int(), types::Int(), true},
      {types::Int(), types::Any(), true},
      {types::Float(), types::Int(), true},
      {types::Double(), types::Long(), true},
      {types::Int(), types::String(), true},
      {types::Vector3(), types::String(), true},
      {types::String(), types::Int(), false},  // text goes only to text
      {types::String(), types::Vector3(), false},
      {types::Bool(), types::Int(), false},
      {lane, types::Int(), true},
      {types::Float(), lane, true},
      {TypeOf<BinderGear>(), lane, true},
      {values, component, true},
      {component, values, false},
      {engine::SceneObject::StaticType(), component, false},
      {types::Vector3(), types::Vector2(), true},
      {types::Vector2(), types::Vector3(), true},
      {types::Vector4(), types::Vector3(), true},
      {types::Vector3(), types::Vector4(), true},
      {types::Vector2(), types::Vector4(), false},     // the conversion has no rule for these pairs
      {types::Vector2Int(), types::Vector3(), false},
      {types::Vector3(), types::Vector3Int(), false},
      {TypeOf<std::vector<float>>(), types::ValueArray(), true},
      {types::ValueArray(), TypeOf<std::vector<float>>(), false},
      {TypeOf<std::vector<int>>(), TypeOf<std::vector<float>>(), false},
      {types::Color(), types::Vector4(), false},
  };
  for (const Pair& p : pairs) {
    // Only the source can be null in the table, so only the source is guarded here.
    SCOPED_TRACE((p.source ? p.source->name() : "null") + " -> " + p.target->name());
    EXPECT_EQ(ValueConversion::IsTypeCompatible(p.source, p.target), p.compatible);
  }
}

// Mended: whatever the compatibility test admits, the conversion delivers as a value of the target
// type (or refuses a number it cannot hold), so that storing it never fails.
TEST_F(BinderConversionTest, CompatiblePairsAlwaysConvertToTheTargetType) {
  // The holder and its component supply the object and component samples; both must live as long
  // as the sample values that refer to them.
  engine::SceneObject& holder = Make("Holder");
  auto* values = holder.AddComponent<BinderValues>();
  // The numbers are small enough to fit each numeric target, so no conversion between them can be
  // refused for being out of range.
  const Value samples[] = {
      Value(true), Value(3), Value(int64_t{4}), Value(2.0f), Value(0.5), Value("7"),
      Value(engine::Vec2(1, 2)), Value(engine::Vec3(1, 2, 3)), Value(engine::Vec4(1, 2, 3, 4)),
      Value(engine::Vec2i(1, 2)), Value(engine::Vec3i(1, 2, 3)), Value(engine::Color(1, 1, 1, 1)),
      Value(engine::Quat(1, 0, 0, 0)), Lane(BinderLane::Right), Gear(BinderGear::High),
      engine::Box(std::vector<float>{1}), Value::Array(engine::MakeArgs({Value(1)})), Value(values),
      Value(&holder),
  };
  // These three are targets that no sample has as its own type: the type that takes everything, a
  // base class and a layer mask.
  std::vector<const TypeInfo*> targets{types::Any(), engine::Component::StaticType(), types::LayerMask()};
  // Each sample's type becomes a target as well, so every pair of sample types is tried in both
  // directions.
  for (const Value& s : samples) targets.push_back(s.type());
  for (const Value& s : samples) {
    for (const TypeInfo* t : targets) {
      // Nothing is promised for pairs the compatibility test rejects, so they are left out. A new
      // rule there brings its pairs into this test by itself.
      if (!ValueConversion::IsTypeCompatible(s.type(), t)) continue;
      SCOPED_TRACE(s.type()->name() + " -> " + t->name());
      // Lossy conversions are allowed, so 0.5 into an int gives 0 by rounding to even; with the
      // flag off it would be refused and the assertion below would fail.
      std::optional<Value> out = ValueConversion::ConvertValue(s, t, true, true);
      ASSERT_TRUE(out.has_value());
      // None is acceptable only where the target is not a value type. Otherwise the result's type
      // must be assignable to the target, which admits a derived component for a base class
      // target.
      EXPECT_TRUE(out->isNone() ? !t->isValueType() : t->IsAssignableFrom(out->type())) << out->type()->name();
    }
  }
  // The log is not cleared between pairs, so this single check covers the whole loop.
  EXPECT_FALSE(log.Contains("Conversion failed")) << ::testing::PrintToString(log.Texts());
}

TEST_F(BinderConversionTest, SharedCacheKeepsEachBindingsLossyFlag) {
  // Two bindings that differ only in the lossy flag and convert between the same two types, so
  // they share one cached rule.
  BindingData strict;
  BindingData lenient;
  lenient.allowLossyConversions = true;
  // Either order: the cached rule is run with the flag of the binding at hand.
  EXPECT_FALSE(ValueConversion::ConvertValue(Value(2.5f), types::Int(), &strict));
  // This success leaves the rule for Single to Int32 in the cache, so the strict call that follows
  // meets a rule first used by a lenient binding and must still refuse.
  EXPECT_EQ(ValueConversion::ConvertValue(Value(2.5f), types::Int(), &lenient), Value(2));
  EXPECT_FALSE(ValueConversion::ConvertValue(Value(2.5f), types::Int(), &strict));
  // Without a binding the strict behaviour applies.
  EXPECT_FALSE(ValueConversion::ConvertValue(Value(2.5f), types::Int(), nullptr));
  // Strictness judges the value and not the pair of types: 2.0 loses nothing as an int and passes.
  EXPECT_EQ(ValueConversion::ConvertValue(Value(2.0f), types::Int(), &strict), Value(2));
}

TEST_F(BinderConversionTest, CacheHoldsOnePairUntilItFailsOrIsCleared) {
  engine::SceneObject& host = Make("Host");
  auto* binder = host.AddComponent<ObjectBinder>();
  // The cache is static and shared by all binders, so the counts below hold only if it starts out
  // empty.
  ASSERT_EQ(ValueConversion::CacheSize(), 0u);
  ValueConversion::ConvertValue(Value(2.0f), types::Int(), nullptr);
  // The key is the pair of types, not the value, so a second float adds no entry.
  ValueConversion::ConvertValue(Value(3.0f), types::Int(), nullptr);
  EXPECT_EQ(ValueConversion::CacheSize(), 1u);
  ValueConversion::ConvertValue(Value(""), types::String(), nullptr);  // same type: no rule needed
  // None has no source type to make a key from; the target's default is returned without touching
  // the cache.
  ValueConversion::ConvertValue(Value(), types::Int(), nullptr);
  EXPECT_EQ(ValueConversion::CacheSize(), 1u);
  // Losing the entry costs little, as the next conversion of this pair builds it again.
  ValueConversion::ConvertValue(Value(2.5f), types::Int(), nullptr);  // the cached rule fails: dropped
  EXPECT_EQ(ValueConversion::CacheSize(), 0u);
  ValueConversion::ConvertValue(Value(1), types::Float(), nullptr);
  // The entry was made without this binder, yet its clear call removes it, because the cache is
  // common to all of them.
  binder->ClearConversionCache();
  EXPECT_EQ(ValueConversion::CacheSize(), 0u);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ObjectBinder] Conversion cache cleared"));
}

}  // namespace
}  // namespace skate::testing
