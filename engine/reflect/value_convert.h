#pragma once
// Conversion primitives between boxed values: numbers of one kind into another with a test for lost
// precision, text into numbers, booleans and enumerations, and values into text. Policies that
// decide which conversion a caller applies (bindings, authored field entries) are built on these.

#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/number_format.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace engine {

// A conversion that cannot be made; what() is the text callers log, reason() what went wrong, for
// callers that word their own failures.
class ConversionError : public ReflectError {
 public:
  enum class Reason {
    Unsupported,  // no such conversion between the two types
    BadFormat,    // text that is not a number of the target's kind
    OutOfRange,   // a number the target cannot hold
  };
  explicit ConversionError(const std::string& what, Reason reason = Reason::Unsupported)
      : ReflectError(what), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// The numeric kinds: Int32, Int64, Single, Double.
bool IsNumericType(const TypeInfo* t);

// A number converted to another numeric type. Floating values become integers by rounding to the
// nearest integer, halves to the even neighbour. Throws ConversionError when the value is outside the
// target's range (not-a-number included) or is not a number. A double beyond the float range becomes
// a float infinity of its sign.
Value ConvertNumber(const Value& number, const TypeInfo* target);
// The float nearest to a double; nothing when that would be an infinity for a finite value (beyond
// the float range). Infinities and not-a-number pass as themselves. For numbers read from outside,
// where out of range is an error rather than an infinity; unlike ConvertNumber, a double just past
// the largest float (its own shortest text, 3.4028235e38, reads as one) gives the largest float.
std::optional<float> NearestFloat(double v);
// True when converting to `target` and back to the value's own type does not give an equal value, or
// when either step fails (2.5 to Int32, 0.1 as Double to Single, 2^24 + 1 to Single).
bool IsLossyConversion(const Value& number, const TypeInfo* target);
// The number as `target` when that conversion is not lossy; nothing when it is. One pass for callers
// that refuse lossy conversions and want the result otherwise.
std::optional<Value> ConvertNumberExactly(const Value& number, const TypeInfo* target);

// "True" or "False" in any letter case, white space around allowed. Nothing otherwise, with `error`
// set to "String 'yes' was not recognized as a valid Boolean.".
std::optional<bool> ParseBool(std::string_view text, std::string* error = nullptr);
// Text read as a number of a numeric type in `format`, accepting what `style` allows; without a
// style, integers take no decimal point and floats one with an optional exponent. Throws
// ConversionError with the parser's text, its reason BadFormat or OutOfRange.
Value ParseNumber(std::string_view text, const TypeInfo* target, const NumberFormat& format,
                  std::optional<NumberStyle> style = std::nullopt);
// An enumeration member: its name, its number (invariant format), or names joined by commas
// (combined as flags). Nothing when a name is not a member, with `error` set to the failure's text:
// "Requested value 'Fast,Nope' was not found.", the number parser's text, or, for blank text,
// "Must specify valid information for parsing in the string.".
std::optional<int64_t> ParseEnum(const TypeInfo* enumType, std::string_view text, bool ignoreCase,
                                 std::string* error = nullptr);

// The text of a conversion between two types that has no rule: "Invalid cast from 'String' to 'Quaternion'.".
std::string InvalidCastMessage(std::string_view fromTypeName, std::string_view toTypeName);

// The text form of a value (Value::ToString), numbers written in `format`.
std::string ToText(const Value& v, const NumberFormat& format = NumberFormat::Invariant());

}  // namespace engine
