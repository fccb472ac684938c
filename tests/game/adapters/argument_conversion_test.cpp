// The conversion of a bus array's elements to a Listener's parameters: one table per parameter kind.

#include "game/adapters/argument_conversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/reflect/number_format.h"
#include "engine/reflect/value_traits.h"
#include "game/presentation/board_details.h"
#include "game/race/racer.h"
#include "tests/support/world_test.h"

namespace {

using engine::Value;
using skate::adapters::ArgumentConversionError;
using skate::adapters::ConvertArgument;

// An expected value of Value() is not the same as nothing: it means the conversion succeeds and
// yields an absent value, while nullopt means it must throw.
struct Case {
  const char* what;
  Value element;
  std::optional<Value> expected;  // nothing: the conversion fails
};

// Each case converts to `parameter` and gives `expected` (of exactly the parameter's type), or fails.
void Check(const engine::TypeInfo* parameter, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The failing cases accept only ArgumentConversionError; an exception of another type fails
    // the test.
    if (!c.expected) {
      EXPECT_THROW(ConvertArgument(c.element, parameter), ArgumentConversionError);
      continue;
    }
    Value got = ConvertArgument(c.element, parameter);
    // The type is compared as well as the value, so the integer 3 offered to a Single parameter
    // has to come back as the single 3.0, not as an integer that happens to match.
    EXPECT_EQ(got.type(), c.expected->type());
    EXPECT_EQ(got, *c.expected) << got.ToString();
  }
}

// Gives the message of a failed conversion, for comparing exact texts. A conversion that
// unexpectedly succeeds gives "no failure", so the comparison fails with a readable difference.
// Exceptions of other types pass through to the test.
std::string FailureOf(const Value& element, const engine::TypeInfo* parameter) {
  try {
    ConvertArgument(element, parameter);
  } catch (const ArgumentConversionError& e) {
    return e.what();
  }
  return "no failure";
}

class ArgumentConversionTest : public skate::testing::WorldTest {
 protected:
  void TearDown() override {
    // The device format is shared by the whole process, so a test that sets a decimal comma would
    // otherwise change how later tests read "2.5".
    engine::NumberFormat::ResetDevice();
    WorldTest::TearDown();
  }
};

// Numbers are rounded with halves going to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
// Texts are parsed as integers and not rounded: "2.5" fails although the number 2.5 passes. The
// largest Int32 is 2147483647, so 3000000000 is refused as text and as a float alike.
TEST_F(ArgumentConversionTest, Integers) {
  Check(engine::types::Int(), {
                                  {"half down to even", Value(2.5f), Value(2)},
                                  {"half up to even", Value(3.5f), Value(4)},
                                  {"negative half", Value(-2.5), Value(-2)},
                                  {"true", Value(true), Value(1)},
                                  {"false", Value(false), Value(0)},
                                  {"absent", Value(), Value(0)},
                                  {"integer", Value(7), Value(7)},
                                  {"long in range", Value(int64_t{-40}), Value(-40)},
                                  {"text", Value("3"), Value(3)},
                                  {"text with blanks and sign", Value(" -12 "), Value(-12)},
                                  {"text not a number", Value("x"), std::nullopt},
                                  {"text with a fraction", Value("2.5"), std::nullopt},
                                  {"text out of range", Value("3000000000"), std::nullopt},
                                  {"float out of range", Value(3e9f), std::nullopt},
                                  {"long out of range", Value(int64_t{1} << 40), std::nullopt},
                                  {"not a number", Value(std::numeric_limits<float>::quiet_NaN()), std::nullopt},
                                  {"a 3D vector", Value(engine::Vec3(1, 2, 3)), std::nullopt},
                              });
  // The three failures have distinct messages: unreadable text, a number out of range, and a type
  // with no conversion at all. Listeners log these texts word for word, so the adapter tests
  // depend on them too.
  EXPECT_EQ(FailureOf(Value("x"), engine::types::Int()), "Input string was not in a correct format.");
  EXPECT_EQ(FailureOf(Value(3e9f), engine::types::Int()), "Value was either too large or too small for an Int32.");
  EXPECT_EQ(FailureOf(Value(engine::Vec3(0)), engine::types::Int()), "Invalid cast from 'Vector3' to 'Int32'.");
}

// The largest single is about 3.4e38, so the text "1e39" and the double 1e300 both fail instead of
// becoming infinity. An absent element is no failure here and counts as 0.
TEST_F(ArgumentConversionTest, Singles) {
  Check(engine::types::Float(), {
                                    {"float", Value(2.5f), Value(2.5f)},
                                    {"integer", Value(3), Value(3.0f)},
                                    {"double", Value(0.25), Value(0.25f)},
                                    {"true", Value(true), Value(1.0f)},
                                    {"absent", Value(), Value(0.0f)},
                                    {"text", Value("2.5"), Value(2.5f)},
                                    {"text with exponent", Value("1e3"), Value(1000.0f)},
                                    {"text not a number", Value("fast"), std::nullopt},
                                    {"text beyond the float range", Value("1e39"), std::nullopt},
                                    {"double beyond the float range", Value(1e300), std::nullopt},
                                    {"a 2D vector", Value(engine::Vec2(1, 2)), std::nullopt},
                                });
}

// Reads and writes follow the same device format: once the comma is set, "2,5" is read as 2.5 and
// 2.5 is written as "2,5".
TEST_F(ArgumentConversionTest, TextNumbersAreReadInTheDeviceFormat) {
  Check(engine::types::Float(), {{"invariant by default", Value("2.5"), Value(2.5f)}});
  engine::NumberFormat comma;
  comma.decimalSeparator = ",";
  // The group separator is changed along with the decimal one, so that the two stay distinct.
  comma.groupSeparator = ".";
  engine::NumberFormat::SetDevice(comma);
  Check(engine::types::Float(), {{"device decimal comma", Value("2,5"), Value(2.5f)}});
  Check(engine::types::String(), {{"numbers written in it too", Value(2.5f), Value("2,5")}});
}

// Numbers are tested against zero without being rounded first: 0.5 is true, though rounding to an
// integer would have made it 0. Texts must spell true or false, with case and surrounding blanks
// ignored, so "yes" fails.
TEST_F(ArgumentConversionTest, Booleans) {
  Check(engine::types::Bool(), {
                                   {"blanks and any case", Value(" tRuE "), Value(true)},
                                   {"False", Value("False"), Value(false)},
                                   {"absent", Value(), Value(false)},
                                   {"non-zero number", Value(0.5f), Value(true)},
                                   {"zero", Value(0), Value(false)},
                                   {"boolean", Value(true), Value(true)},
                                   {"other text", Value("yes"), std::nullopt},
                                   {"a vector", Value(engine::Vec2(0)), std::nullopt},
                               });
  EXPECT_EQ(FailureOf(Value("yes"), engine::types::Bool()), "String 'yes' was not recognized as a valid Boolean.");
}

// Each kind of element has a text form: an absent one becomes the empty text, a boolean is written
// with a capital letter, and an object gives its own ToString.
TEST_F(ArgumentConversionTest, TextsNeverFail) {
  engine::SceneObject& o = Make("Board");
  Check(engine::types::String(), {
                                     {"absent", Value(), Value("")},
                                     {"text", Value("coin"), Value("coin")},
                                     {"integer", Value(12), Value("12")},
                                     {"boolean", Value(true), Value("True")},
                                     {"object", Value(&o), Value(o.ToString())},
                                 });
}

// A reference of the wrong class does not throw; it becomes an absent value, and the method is
// then called with that. A method taking a reference must therefore cope with an absent one.
TEST_F(ArgumentConversionTest, ReferencesPassWhenOfTheParameterClassAndAreDroppedOtherwise) {
  engine::SceneObject& o = Make("Racer");
  auto* racer = o.AddComponent<skate::Racer>();
  auto details = std::make_shared<skate::BoardDetails>();
  const engine::TypeInfo* sceneObject = engine::SceneObject::StaticType();
  const engine::TypeInfo* component = engine::Component::StaticType();
  // A component is not exchanged for the scene object it sits on, even though it belongs to one.
  Check(sceneObject, {{"scene object", Value(&o), Value(&o)}, {"a component", Value(racer), Value()}});
  Check(component, {{"a derived component", Value(racer), Value(racer)}, {"a text", Value("x"), Value()}});
  Check(engine::TypeOf<skate::Racer>(), {{"its own class", Value(racer), Value(racer)}, {"absent", Value(), Value()}});
  Check(engine::TypeOf<skate::BoardDetails>(), {{"the record itself", Value::FromRecord(details), Value::FromRecord(details)},
                                         {"another kind", Value(3), Value()}});
}

// Here an absent element is a failure, unlike for numbers, booleans and texts, which have a
// default. A 2D vector is not widened to a 3D one either.
TEST_F(ArgumentConversionTest, VectorsAndRotationsMustBeExactlyOfTheirType) {
  Check(engine::types::Vector3(), {
                                      {"3D vector", Value(engine::Vec3(1, 2, 3)), Value(engine::Vec3(1, 2, 3))},
                                      {"absent", Value(), std::nullopt},
                                      {"a number", Value(1.0f), std::nullopt},
                                      {"a 2D vector", Value(engine::Vec2(1, 2)), std::nullopt},
                                  });
  Check(engine::types::Vector2(), {{"2D vector", Value(engine::Vec2(0, 1)), Value(engine::Vec2(0, 1))}});
  Check(engine::types::Quaternion(),
        {{"rotation", Value(engine::Quat(1, 0, 0, 0)), Value(engine::Quat(1, 0, 0, 0))}, {"absent", Value(), std::nullopt}});
}

// The result is an array of the parameter's type in each case, so the method can read its length
// without first testing for an absent array.
TEST_F(ArgumentConversionTest, ArraysPassWhenOfTheirTypeAndAreEmptyOtherwise) {
  auto items = engine::MakeArgs({Value(1)});
  const engine::TypeInfo* longs = engine::TypeOf<std::vector<int64_t>>();
  Value pattern = engine::Box(std::vector<int64_t>{100, 50});
  EXPECT_EQ(ConvertArgument(Value::Array(items), engine::types::ValueArray()).asList(), items);
  // An absent value, a number and an array of another element type are all replaced by an empty
  // array, not reported.
  for (const Value& other : {Value(), Value(3), pattern}) {
    Value got = ConvertArgument(other, engine::types::ValueArray());
    EXPECT_EQ(got.type(), engine::types::ValueArray());
    EXPECT_TRUE(got.asList()->empty());
  }
  EXPECT_EQ(ConvertArgument(pattern, longs), pattern);
  // The elements are not converted one by one: an array holding the integer 1 gives an empty array
  // of longs, not one holding 1.
  Value empty = ConvertArgument(Value::Array(items), longs);
  EXPECT_EQ(empty.type(), longs);
  EXPECT_TRUE(empty.asList()->empty());
}

// Fractions are cut off toward zero, so 2.9 shows as "2" and -2.9 as "-2", where the integer
// conversion would round to 3 and -3. Numbers pass through the integer range on the way, so 3e9
// and a NaN throw; texts such as "Go" are left alone.
TEST_F(ArgumentConversionTest, TruncatingTextShowsWholeNumbersWithinTheIntegerRange) {
  using skate::adapters::TruncatingText;
  EXPECT_EQ(TruncatingText(Value(2.9f)), Value("2"));
  EXPECT_EQ(TruncatingText(Value(-2.9)), Value("-2"));
  EXPECT_EQ(TruncatingText(Value()), Value(""));
  EXPECT_EQ(TruncatingText(Value(7)), Value("7"));
  EXPECT_EQ(TruncatingText(Value("Go")), Value("Go"));
  EXPECT_THROW(TruncatingText(Value(3e9f)), ArgumentConversionError);
  EXPECT_THROW(TruncatingText(Value(std::numeric_limits<double>::quiet_NaN())), ArgumentConversionError);
}

// Neither helper converts. OptionalArgument falls back to the type's default when the type
// differs, so the integer 1 gives false. ExactArgument throws instead, so the integer 2 is refused
// for a Single although ConvertArgument accepts integers there.
TEST_F(ArgumentConversionTest, OptionalAndExactArguments) {
  using skate::adapters::ExactArgument;
  using skate::adapters::OptionalArgument;
  EXPECT_EQ(OptionalArgument(Value(true), engine::types::Bool()), Value(true));
  EXPECT_EQ(OptionalArgument(Value(1), engine::types::Bool()), Value(false));
  EXPECT_EQ(OptionalArgument(Value(), engine::types::Bool()), Value(false));
  EXPECT_EQ(ExactArgument(Value(2.5f), engine::types::Float()), Value(2.5f));
  EXPECT_THROW(ExactArgument(Value(2), engine::types::Float()), ArgumentConversionError);
  EXPECT_THROW(ExactArgument(Value(), engine::types::Float()), ArgumentConversionError);
}

}  // namespace
