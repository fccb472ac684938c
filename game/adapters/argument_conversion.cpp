/*
 * Turns loosely typed event values into the values a reflected method call expects, choosing the
 * rule by the kind of the parameter and then by the kind of the element. ConvertArgument is the
 * general path, with ConvertNumeric doing its numeric work; ExactArgument, OptionalArgument and
 * TruncatingText are narrower rules that the caller selects. Impossible conversions leave as
 * ArgumentConversionError, with engine reflection errors from numeric work rewrapped into it. The
 * functions keep no state between calls, and they need a non-null parameter type, except
 * IsConvertibleParameter, which tests for null.
 */
#include "game/adapters/argument_conversion.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/reflect/number_format.h"
#include "engine/reflect/value_convert.h"

namespace skate::adapters {
namespace {

using engine::TypeKind;
using engine::Value;

// An absent value has no type object, so the message names it "null" instead of dereferencing a
// null pointer.
std::string TypeNameOf(const Value& v) { return v.type() ? v.type()->name() : "null"; }

// Being noreturn, it can end a switch case in ConvertArgument without a break or return; if it
// ever returned, control would run on into the next case.
[[noreturn]] void InvalidCast(const Value& element, const engine::TypeInfo* parameter) {
  throw ArgumentConversionError(engine::InvalidCastMessage(TypeNameOf(element), parameter->name()));
}

// Floats as people type them, but a number beyond the type's range is an error, not an infinity.
constexpr engine::NumberStyle kTypedFloat{.allowThousands = true, .overflowToInfinity = false};

// A number or a text as a number of the parameter's numeric type, with the engine's range checks.
Value ConvertNumeric(const Value& element, const engine::TypeInfo* parameter) {
  // Wraps the parsing as well as the number conversion, so that a ReflectError from either reaches
  // the caller as the one exception type the header promises, with its text kept.
  try {
    if (element.kind() == TypeKind::String) {
      // Integer parameters get the integer style and others the typed-float style, so the same
      // text can be accepted for a Single and refused for an Int32.
      const bool integral = parameter->kind() == TypeKind::Int || parameter->kind() == TypeKind::Long;
      return engine::ParseNumber(element.asString(), parameter, engine::NumberFormat::Device(),
                                 integral ? engine::NumberStyle::Integer() : kTypedFloat);
    }
    // Only this pair needs its own path: 0.1 becomes the nearest float, while 1e300 is beyond the
    // largest float, about 3.4e38, so NearestFloat gives nothing and the overflow error is raised.
    if (element.kind() == TypeKind::Double && parameter->kind() == TypeKind::Float) {
      // A double past the float range fails here rather than becoming an infinity.
      if (auto f = engine::NearestFloat(element.asDouble())) return Value(*f);
      throw engine::ConversionError(engine::NumberOverflowMessage(parameter->name()));
    }
    return engine::ConvertNumber(element, parameter);
  } catch (const engine::ReflectError& e) {
    throw ArgumentConversionError(e.what());
  }
}

// A new list is made on every call, so a method that fills or keeps the list it was given cannot
// affect another call's argument.
Value EmptyListOf(const engine::TypeInfo* listType) {
  return Value::List(listType, std::make_shared<engine::ValueList>());
}

}  // namespace

// The accepted kinds mirror the cases of ConvertArgument, and the two switches must be changed
// together: a kind listed only here would reach the throwing default there. Long and Double
// parameters are not accepted, though elements of those types can be converted to Int32 or Single.
bool IsConvertibleParameter(const engine::TypeInfo* parameter) {
  if (!parameter) return false;
  switch (parameter->kind()) {
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::Bool:
    case TypeKind::String:
    case TypeKind::Vector2:
    case TypeKind::Vector3:
    case TypeKind::Quaternion:
    case TypeKind::Object:
    case TypeKind::Record:
    case TypeKind::Interface:
    case TypeKind::List: return true;
    default: return false;
  }
}

// Conversion depends on the parameter kind first, so the same element can succeed or fail: the
// number 2 becomes true for a Boolean, the text form for a String, none for an engine object, and
// an error for a Vector2.
Value ConvertArgument(const Value& element, const engine::TypeInfo* parameter) {
  switch (parameter->kind()) {
    case TypeKind::Int:
    case TypeKind::Float:
      if (element.isNone()) return parameter->DefaultValue();
      // A boolean is turned into 1 or 0 first and then into the parameter's own numeric type, so
      // true gives 1 for Int32 and 1.0 for Single.
      if (element.kind() == TypeKind::Bool) return engine::ConvertNumber(Value(element.asBool() ? 1 : 0), parameter);
      if (element.isNumber() || element.kind() == TypeKind::String) return ConvertNumeric(element, parameter);
      InvalidCast(element, parameter);
    case TypeKind::Bool: {
      if (element.isNone()) return Value(false);
      if (element.kind() == TypeKind::Bool) return element;
      // Any value other than zero counts as true, including 0.5, negative numbers and
      // not-a-number; negative zero compares equal to 0.0 and gives false.
      if (element.isNumber()) return Value(element.asNumber() != 0.0);
      if (element.kind() == TypeKind::String) {
        std::string error;
        // ParseBool fills in the error text when it gives no result, and that text becomes the
        // exception's message.
        if (auto b = engine::ParseBool(element.asString(), &error)) return Value(*b);
        throw ArgumentConversionError(error);
      }
      InvalidCast(element, parameter);
    }
    case TypeKind::String:
      if (element.kind() == TypeKind::String) return element;
      return Value(engine::ToText(element, engine::NumberFormat::Device()));
    case TypeKind::Vector2:
    case TypeKind::Vector3:
    case TypeKind::Quaternion:
      // Type objects are compared by identity, so a Vector2 is not widened to a Vector3. An absent
      // element has a null type and therefore fails here too, reported as "null".
      if (element.type() != parameter) InvalidCast(element, parameter);
      return element;
    case TypeKind::Object:
    case TypeKind::Record:
    case TypeKind::Interface:
      // The none test must come first, because an absent element has no type to ask. A derived
      // class passes through IsA; an unrelated one becomes none without an error, so the method is
      // still called and has to cope with a missing reference.
      return !element.isNone() && element.type()->IsA(parameter) ? element : Value();
    case TypeKind::List:
      // Unlike the reference cases, the list type must match exactly; a mismatched or absent
      // element gives the method an empty list rather than none.
      return element.type() == parameter ? element : EmptyListOf(parameter);
    default:
      throw ArgumentConversionError("No conversion to a parameter of type " + parameter->name());
  }
}

// Derived classes pass, but nothing is converted: an Int32 element for a Single parameter throws,
// and so does an absent element, even where the parameter is a reference.
Value ExactArgument(const Value& element, const engine::TypeInfo* parameter) {
  if (element.isNone() || !element.type()->IsA(parameter)) InvalidCast(element, parameter);
  return element;
}

// Identity is required here, not IsA, so an instance of a derived class is replaced by the default
// as well.
Value OptionalArgument(const Value& element, const engine::TypeInfo* parameter) {
  return !element.isNone() && element.type() == parameter ? element : parameter->DefaultValue();
}

Value TruncatingText(const Value& element) {
  // Only floating-point elements are shortened; an integer, text or boolean takes the usual String
  // conversion unchanged.
  if (element.kind() != TypeKind::Float && element.kind() != TypeKind::Double)
    return ConvertArgument(element, engine::types::String());
  // Truncating comes before the range test, so 2147483647.9 becomes 2147483647 and is accepted,
  // while 2147483648.0 is refused. Negative values move toward zero: -12.9 shows as -12.
  const double whole = std::trunc(element.asNumber());
  // Outside the 32-bit range (not-a-number included) there is no whole number to show.
  if (!(whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()))
    throw ArgumentConversionError(engine::NumberOverflowMessage("Int32"));
  // The cast must follow the range test, since converting an out-of-range double to an integer is
  // undefined. Going through an integer also removes negative zero, so -0.5 shows as 0 rather than
  // -0.
  return Value(engine::FormatNumber(static_cast<int64_t>(whole), engine::NumberFormat::Device()));
}

}  // namespace skate::adapters
