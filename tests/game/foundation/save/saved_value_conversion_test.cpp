// Stored values reach fields of another declared type by the standard conversion, or fail clearly.

#include "game/foundation/save/saved_value_conversion.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/reflect/type_info.h"

namespace {

using engine::Value;
namespace types = engine::types;

TEST(SavedValueConversionTest, ConvertsBetweenTheFourTypes) {
  struct Case {
    Value in;
    const engine::TypeInfo* target;
    Value out;
  };
  // A float going to Int rounds to the nearest whole number and a tie goes to the even one, so 2.5
  // gives 2 and -3.5 gives -4. Text may have spaces around it, a sign or an exponent, and the case
  // of "tRUE" does not matter. The Double row expects the widened float, which is not the same
  // number as the double 0.1. An Any target leaves the value as it is.
  const Case cases[] = {
      {Value(7), types::Float(), Value(7.0f)},
      {Value(7), types::String(), Value("7")},
      {Value(0), types::Bool(), Value(false)},
      {Value(2.5f), types::Int(), Value(2)},
      {Value(-3.5f), types::Int(), Value(-4)},
      {Value(0.1f), types::String(), Value("0.1")},
      {Value(0.1f), types::Double(), Value(static_cast<double>(0.1f))},
      {Value(true), types::Int(), Value(1)},
      {Value(true), types::String(), Value("True")},
      {Value(" -12 "), types::Int(), Value(-12)},
      {Value("+2.5e1"), types::Float(), Value(25.0f)},
      {Value("tRUE"), types::Bool(), Value(true)},
      {Value(9), types::Long(), Value(int64_t{9})},
      {Value("x"), types::Any(), Value("x")},
  };
  for (const Case& c : cases) EXPECT_EQ(skate::ConvertSavedValue(c.in, c.target), c.out) << c.in.ToString();
}

TEST(SavedValueConversionTest, ImpossibleConversionsThrow) {
  struct Case {
    Value in;
    const engine::TypeInfo* target;
  };
  // Text must be a number from end to end, so "12abc" fails instead of giving 12, and empty text
  // is not zero. 3e9f is a valid float but lies above the largest Int32, 2147483647. An empty
  // Value has nothing to convert, and a number has no conversion to Vector3.
  const Case cases[] = {
      {Value("12abc"), types::Int()},    {Value(""), types::Float()},
      {Value("yes"), types::Bool()},     {Value("99999999999"), types::Int()},
      {Value(3e9f), types::Int()},       {Value(std::numeric_limits<float>::quiet_NaN()), types::Int()},
      {Value(), types::Int()},           {Value(1), types::Vector3()},
  };
  for (const Case& c : cases)
    EXPECT_THROW(skate::ConvertSavedValue(c.in, c.target), engine::ReflectError) << c.in.ToString();
}

TEST(SavedValueConversionTest, FailuresNameTheTextOrTheValue) {
  struct Case {
    Value in;
    const engine::TypeInfo* target;
    const char* message;
  };
  // The messages quote the text exactly as it was given, so " 1e39 " keeps its spaces even though
  // they are allowed in a number. Malformed text and text out of range get different wording.
  const Case cases[] = {
      {Value("12abc"), types::Int(), "The text '12abc' is not a valid Int32."},
      {Value("99999999999"), types::Int(), "The text '99999999999' is out of range for Int32."},
      {Value(" 1e39 "), types::Float(), "The text ' 1e39 ' is out of range for Single."},
      {Value("yes"), types::Bool(), "The text 'yes' is not a valid Boolean."},
      {Value(int64_t{1} << 40), types::Int(), "The value 1099511627776 is out of range for Int32."},
      // 2^63 is one past the largest Int64, which itself rounds up to 2^63 as a double.
      {Value(9223372036854775808.0f), types::Long(), "The value 9.223372036854776e+18 is out of range for Int64."},
      {Value(1), types::Vector3(), "Invalid cast from 'Int32' to 'Vector3'."},
  };
  for (const Case& c : cases) {
    try {
      skate::ConvertSavedValue(c.in, c.target);
      // Reached only when the conversion returns normally; without it a missing exception would
      // let the case pass unnoticed.
      ADD_FAILURE() << c.message;
    } catch (const engine::ReflectError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Numbers at the edges of the float types: a double beyond the float range and "Infinity" become an
// infinity, a tiny number becomes zero.
TEST(SavedValueConversionTest, FloatEdgesBecomeInfinitiesOrZero) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // A Double value too large for Float gives infinity, while the text " 1e39 " in the test above
  // is an error.
  EXPECT_EQ(skate::ConvertSavedValue(Value(1e300), types::Float()), Value(inf));
  EXPECT_EQ(skate::ConvertSavedValue(Value("-Infinity"), types::Float()), Value(-inf));
  // 1e-50 is below the smallest positive float, about 1.4e-45, and this underflow is accepted as
  // zero.
  EXPECT_EQ(skate::ConvertSavedValue(Value("1e-50"), types::Float()), Value(0.0f));
  EXPECT_EQ(skate::ConvertSavedValue(Value(true), types::Double()), Value(1.0));
}

}  // namespace
