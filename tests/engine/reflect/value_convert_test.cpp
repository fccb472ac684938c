// Conversion primitives: number kinds with the lost-precision test, number formats for text, and
// text forms of values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/reflect/value_convert.h"
#include "tests/engine/reflect/reflect_test_types.h"

namespace {

using engine::Value;
namespace types = engine::types;

// One row of the conversion table. The target is stored as the function that returns its type and
// is called when the row runs. Precision loss and failure are separate columns: a row can be lossy
// and still have a result, as 2.5 to 2 does.
struct NumberCase {
  Value from;
  const engine::TypeInfo* (*to)();
  bool lossy;
  Value expected;  // none: the conversion fails
};

constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();
// Every float is exactly representable as a double, so this is precisely the largest float, and
// std::nextafter on it gives the first double that lies beyond the float range.
constexpr double kLargestFloat = std::numeric_limits<float>::max();

TEST(ValueConvert, NumbersConvertAndReportLostPrecision) {
  // The large integers sit just past what the floating types hold exactly. 16777217 is 2^24 + 1
  // and becomes 16777216 as a float; 2^53 + 1 becomes 9007199254740992 as a double. Rows that
  // expect Value() are still marked lossy.
  const NumberCase cases[] = {
      {Value(2.5f), types::Int, true, Value(2)},  // halves go to the even neighbour
      {Value(3.5f), types::Int, true, Value(4)},
      {Value(-2.5), types::Int, true, Value(-2)},
      {Value(2.0f), types::Int, false, Value(2)},
      {Value(0.1), types::Float, true, Value(0.1f)},
      {Value(0.5), types::Float, false, Value(0.5f)},
      {Value(16777217), types::Float, true, Value(16777216.0f)},
      {Value(int64_t{1} << 40), types::Int, true, Value()},  // out of range
      {Value(3e9), types::Int, true, Value()},
      {Value(std::nanf("")), types::Int, true, Value()},
      {Value(7), types::Long, false, Value(int64_t{7})},
      {Value(int64_t{-7}), types::Int, false, Value(-7)},
      {Value(int64_t{-5}), types::Float, false, Value(-5.0f)},
      {Value(7), types::Double, false, Value(7.0)},
      {Value((int64_t{1} << 53) + 1), types::Double, true, Value(9007199254740992.0)},
      {Value(std::nanf("")), types::Double, false, Value(static_cast<double>(std::nanf("")))},
      // Beyond the float range a double becomes an infinity of its sign, from just past the largest
      // float on; the largest float itself and an infinity carry over exactly.
      {Value(1e300), types::Float, true, Value(kFloatInfinity)},
      {Value(-1e300), types::Float, true, Value(-kFloatInfinity)},
      {Value(std::nextafter(kLargestFloat, 1e300)), types::Float, true, Value(kFloatInfinity)},
      {Value(kLargestFloat), types::Float, false, Value(std::numeric_limits<float>::max())},
      {Value(-std::numeric_limits<double>::infinity()), types::Float, false, Value(-kFloatInfinity)},
  };
  for (const NumberCase& c : cases) {
    // Adds the source value and both type names to a failure message, since every row shares the
    // same expectations.
    SCOPED_TRACE(c.from.ToString() + " (" + c.from.type()->name() + ") to " + c.to()->name());
    EXPECT_EQ(engine::IsLossyConversion(c.from, c.to()), c.lossy);
    // The exact conversion gives a value precisely when nothing is lost, so it is empty both for
    // rounded results and for conversions that fail outright.
    EXPECT_EQ(engine::ConvertNumberExactly(c.from, c.to()).has_value(), !c.lossy);
    if (c.expected.isNone()) {
      EXPECT_THROW(engine::ConvertNumber(c.from, c.to()), engine::ConversionError);
    } else if (c.expected.kind() == engine::TypeKind::Double && std::isnan(c.expected.asDouble())) {
      // NaN is not equal to itself, so it cannot go through the equality check used for the other
      // rows.
      EXPECT_TRUE(std::isnan(engine::ConvertNumber(c.from, c.to()).asDouble()));
    } else {
      EXPECT_EQ(engine::ConvertNumber(c.from, c.to()), c.expected);
    }
  }
  // EXPECT_THROW does not show the message, so the wording is checked by hand. That 3e9 throws at
  // all is already required by its row in the table.
  try {
    engine::ConvertNumber(Value(3e9), types::Int());
  } catch (const engine::ConversionError& e) {
    EXPECT_STREQ(e.what(), "Value was either too large or too small for an Int32.");
  }
  // A string is refused even when it holds digits; turning text into numbers is the work of the
  // Parse functions.
  EXPECT_THROW(engine::ConvertNumber(Value("3"), types::Int()), engine::ConversionError);
}

TEST(ValueConvert, TextParsesInTheInvariantOrTheDeviceFormat) {
  // The two separators are swapped compared with the invariant format, so the same text can be
  // valid in one format and refused in the other.
  engine::NumberFormat comma;
  comma.decimalSeparator = ",";
  comma.groupSeparator = ".";
  const auto& inv = engine::NumberFormat::Invariant();

  EXPECT_EQ(engine::ParseFloat(" 1.5 ", inv), 1.5f);
  EXPECT_EQ(engine::ParseFloat("-2.5e2", inv), -250.0f);
  EXPECT_EQ(engine::ParseFloat("+.5", inv), 0.5f);
  EXPECT_EQ(engine::ParseFloat("1,5", comma), 1.5f);
  // The dot is the group separator in this format, and groups are not accepted by default, so the
  // text is refused instead of being read as 15.
  EXPECT_EQ(engine::ParseFloat("1.5", comma), std::nullopt);
  // By default a number too large for the type reads as infinity and does not fail.
  EXPECT_EQ(engine::ParseDouble("1e400", inv), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isinf(*engine::ParseFloat("-Infinity", inv)));
  EXPECT_EQ(engine::ParseInt32(" -42 ", inv), -42);
  EXPECT_EQ(engine::ParseInt64("9000000000", inv), int64_t{9000000000});

  std::string error;
  EXPECT_EQ(engine::ParseInt32("abc", inv, &error), std::nullopt);
  EXPECT_EQ(error, "Input string was not in a correct format.");
  // A fraction is refused, not rounded, unlike in ConvertNumber, where 2.5 becomes 2.
  EXPECT_EQ(engine::ParseInt32("2.5", inv, &error), std::nullopt);
  EXPECT_EQ(engine::ParseInt32("3000000000", inv, &error), std::nullopt);
  EXPECT_EQ(error, "Value was either too large or too small for an Int32.");
  EXPECT_EQ(engine::ParseInt32("", inv), std::nullopt);
  EXPECT_EQ(engine::ParseFloat("1.5x", inv), std::nullopt);
  // Works on a local copy of the float style, so allowing groups here changes no other parse.
  engine::NumberStyle thousands = engine::NumberStyle::Float();
  thousands.allowThousands = true;
  EXPECT_EQ(engine::ParseFloat("1,234.5", inv, nullptr, thousands), 1234.5f);
  EXPECT_EQ(engine::ParseNumber("1,234.5", types::Double(), inv, engine::NumberStyle::FloatWithGroups()),
            Value(1234.5));
  // The same text fails without a style argument, because groups have to be allowed explicitly.
  EXPECT_THROW(engine::ParseNumber("1,234.5", types::Double(), inv), engine::ConversionError);

  // The device format is a setting; numbers typed on the device read by it.
  engine::NumberFormat::SetDevice(comma);
  EXPECT_EQ(engine::ParseNumber("2,25", types::Float(), engine::NumberFormat::Device()), Value(2.25f));
  EXPECT_EQ(engine::ToText(Value(2.25f), engine::NumberFormat::Device()), "2,25");
  // The device format is shared by the whole process, so it is put back before the test ends;
  // otherwise later tests would read and write numbers with a comma.
  engine::NumberFormat::ResetDevice();
  EXPECT_EQ(engine::NumberFormat::Device().decimalSeparator, ".");
  try {
    engine::ParseNumber("x", types::Int(), inv);
    // Reached only if nothing was thrown, which would otherwise let the message check be skipped
    // silently.
    ADD_FAILURE();
  } catch (const engine::ConversionError& e) {
    EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
  }
}

// Callers that refuse numbers beyond a floating type's range get the overflow text; tiny numbers
// read as zero in either style.
TEST(ValueConvert, FloatOverflowFailsWhenTheStyleRefusesInfinity) {
  const auto& inv = engine::NumberFormat::Invariant();
  // Changes this one flag and leaves the rest of the style at its defaults.
  constexpr engine::NumberStyle refuse{.overflowToInfinity = false};
  std::string error;
  // 1e39 is above the largest float, about 3.4028235e38, while 3.4e38 further down is just below
  // it and is accepted.
  EXPECT_EQ(engine::ParseFloat("1e39", inv, &error, refuse), std::nullopt);
  EXPECT_EQ(error, "Value was either too large or too small for a Single.");
  EXPECT_EQ(engine::ParseDouble("-1e400", inv, &error, refuse), std::nullopt);
  EXPECT_EQ(error, "Value was either too large or too small for a Double.");
  EXPECT_EQ(engine::ParseFloat("1e39", inv), kFloatInfinity);
  EXPECT_EQ(engine::ParseFloat("3.4e38", inv, nullptr, refuse), 3.4e38f);
  EXPECT_EQ(engine::ParseFloat("1e-50", inv, nullptr, refuse), 0.0f);
  // The result is negative zero, which compares equal to zero, so the sign has to be tested
  // separately.
  EXPECT_TRUE(std::signbit(*engine::ParseDouble("-1e-400", inv, nullptr, refuse)));
  EXPECT_EQ(engine::ParseFloat("Infinity", inv, nullptr, refuse), kFloatInfinity);  // a symbol is no overflow
}

// What FormatNumber writes reads back as the same number in every format, the exponent's localised
// minus sign included ("1e−05" with U+2212 once failed to read).
TEST(ValueConvert, FormattedNumbersReadBackInEveryFormat) {
  engine::NumberFormat unicodeMinus;
  unicodeMinus.negativeSign = "\u2212";
  engine::NumberFormat comma;
  comma.decimalSeparator = ",";
  comma.groupSeparator = "\u00A0";
  comma.negativeSign = "\u2212";
  engine::NumberFormat arabic;
  arabic.decimalSeparator = "\u066B";
  arabic.groupSeparator = "\u066C";
  // The sign is two code points, an invisible direction mark followed by a hyphen, so a reader has
  // to match the whole sign string and not a single character.
  arabic.negativeSign = "\u061C-";
  arabic.positiveSign = "\u061C+";
  const engine::NumberFormat* formats[] = {&engine::NumberFormat::Invariant(), &unicodeMinus, &comma, &arabic};
  // Chosen from the edges: 4.9e-324 is the smallest positive double, -0.0 has a sign that equality
  // cannot see, and both infinities are included. The float list likewise holds the lowest float
  // and the smallest positive one.
  const double doubles[] = {-1.5e-7, 1e-5, -2.5e300, 4.9e-324, -0.0, 123456789.125, 1e21, -1e-300,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  const float floats[] = {-3.4028235e38f, 1e-45f, -1.17549435e-38f, 0.1f, -7e-10f, 3e20f};
  // The lowest int64_t has a magnitude one greater than the highest, so it cannot be read as a
  // positive number and then negated.
  const int64_t integers[] = {std::numeric_limits<int64_t>::min(), -1, 0, std::numeric_limits<int64_t>::max()};
  for (const engine::NumberFormat* f : formats) {
    for (double d : doubles) {
      const std::string text = engine::FormatNumber(d, *f);
      SCOPED_TRACE(text);
      std::optional<double> back = engine::ParseDouble(text, *f);
      // ASSERT ends the test here, because the lines below dereference the result.
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(*back, d);
      // -0.0 == 0.0 is true, so the equality above would not notice a lost minus sign.
      EXPECT_EQ(std::signbit(*back), std::signbit(d));
    }
    for (float v : floats) {
      const std::string text = engine::FormatNumber(v, *f);
      SCOPED_TRACE(text);
      EXPECT_EQ(engine::ParseFloat(text, *f), v);
      // Takes the same float through the boxed functions, so ToText and ParseNumber have to agree
      // with the typed pair above.
      EXPECT_EQ(engine::ParseNumber(engine::ToText(Value(v), *f), types::Float(), *f), Value(v));
    }
    for (int64_t n : integers) EXPECT_EQ(engine::ParseInt64(engine::FormatNumber(n, *f), *f), n);
    // NaN is kept out of the list of doubles because the equality check there would fail for it.
    EXPECT_TRUE(std::isnan(*engine::ParseDouble(engine::FormatNumber(std::nan(""), *f), *f)));
  }
  // The format's minus sign is used for the number and for its exponent, and the exponent is
  // padded to two digits.
  EXPECT_EQ(engine::FormatNumber(-1.5e-7, unicodeMinus), "\u22121.5e\u221207");
  EXPECT_EQ(engine::ParseDouble("2e-3", unicodeMinus), 0.002);  // an ASCII exponent sign reads as well
}

TEST(ValueConvert, FailuresSayWhyForCallersThatWordTheirOwn) {
  using Reason = engine::ConversionError::Reason;
  const auto& inv = engine::NumberFormat::Invariant();
  // Runs a conversion that should fail and returns its reason. If nothing is thrown, the test is
  // marked as failed; the Unsupported returned then only gives the lambda a result, so even a
  // match with the expected reason cannot hide the failure.
  auto reasonOf = [](auto convert) {
    try {
      convert();
    } catch (const engine::ConversionError& e) {
      return e.reason();
    }
    ADD_FAILURE() << "no failure";
    return Reason::Unsupported;
  };
  EXPECT_EQ(reasonOf([&] { engine::ParseNumber("12abc", types::Int(), inv); }), Reason::BadFormat);
  EXPECT_EQ(reasonOf([&] { engine::ParseNumber("3000000000", types::Int(), inv); }), Reason::OutOfRange);
  constexpr engine::NumberStyle refuse{.overflowToInfinity = false};
  EXPECT_EQ(reasonOf([&] { engine::ParseNumber("1e39", types::Float(), inv, refuse); }), Reason::OutOfRange);
  EXPECT_EQ(reasonOf([] { engine::ConvertNumber(Value(3e9), types::Int()); }), Reason::OutOfRange);
  // Text given to ConvertNumber is an unsupported source type, not a badly formed number, even
  // though "3" would parse.
  EXPECT_EQ(reasonOf([] { engine::ConvertNumber(Value("3"), types::Int()); }), Reason::Unsupported);

  std::string error;
  EXPECT_EQ(engine::ParseBool(" yes ", &error), std::nullopt);
  // The message quotes the text with its outer spaces, whereas the enumeration messages below
  // quote it trimmed.
  EXPECT_EQ(error, "String ' yes ' was not recognized as a valid Boolean.");
  const engine::TypeInfo* mood = engine::TypeOf<rt::Mood>();
  // A failing list is quoted as a whole and not by its bad entry. Text that starts like a number
  // is judged as a number: the long digit string is out of range for Int64, and "-x" is badly
  // formed instead of not found.
  const std::pair<const char*, const char*> enumFailures[] = {
      {" Happy, Nope ", "Requested value 'Happy, Nope' was not found."},
      {"Happy,", "Requested value 'Happy,' was not found."},
      {" ", "Must specify valid information for parsing in the string."},
      {"99999999999999999999", "Value was either too large or too small for an Int64."},
      {"-x", "Input string was not in a correct format."},
  };
  for (const auto& [text, message] : enumFailures) {
    EXPECT_EQ(engine::ParseEnum(mood, text, false, &error), std::nullopt) << text;
    EXPECT_EQ(error, message) << text;
  }
  EXPECT_EQ(engine::InvalidCastMessage("String", "Quaternion"), "Invalid cast from 'String' to 'Quaternion'.");
}

TEST(ValueConvert, BooleansEnumerationsAndTextForms) {
  EXPECT_EQ(engine::ParseBool(" tRuE "), true);
  EXPECT_EQ(engine::ParseBool("False"), false);
  EXPECT_EQ(engine::ParseBool("yes"), std::nullopt);

  const engine::TypeInfo* mood = engine::TypeOf<rt::Mood>();
  // The last argument says whether case is ignored, and the result is the enumerator's number.
  EXPECT_EQ(engine::ParseEnum(mood, "Happy", false), 1);
  EXPECT_EQ(engine::ParseEnum(mood, "happy", false), std::nullopt);
  EXPECT_EQ(engine::ParseEnum(mood, "happy", true), 1);
  EXPECT_EQ(engine::ParseEnum(mood, "2", false), 2);
  // Several names combine into one number, here 1 and 2 into 3, although no enumerator has that
  // value.
  EXPECT_EQ(engine::ParseEnum(mood, "Happy, Angry", false), 3);

  EXPECT_EQ(engine::ToText(Value(2.5f)), "2.5");
  EXPECT_EQ(engine::ToText(Value(0.1)), "0.1");
  EXPECT_EQ(engine::ToText(Value(true)), "True");
  EXPECT_EQ(engine::ToText(engine::Box(rt::Mood::Angry)), "Angry");
  engine::NumberFormat comma;
  comma.decimalSeparator = ",";
  // Vector components are written with two decimals. The format changes the decimal separator
  // only, so the comma between the components stays and the text holds three commas.
  EXPECT_EQ(engine::ToText(Value(engine::Vec2(1, 2.5f)), comma), "(1,00, 2,50)");
  // A plain widening of 0.1f would give about 0.10000000149; this gives the double whose short
  // text is the same as the float's.
  EXPECT_EQ(engine::FloatToShortestDouble(0.1f), 0.1);
}

}  // namespace
