#include "game/foundation/save/saved_value_conversion.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/number_format.h"
#include "engine/reflect/value_convert.h"

namespace skate {
namespace {

using engine::ConversionError;
using engine::ReflectError;
using engine::TypeKind;
using engine::Value;

// Floats as the standard conversion reads them: decimal with an optional exponent, "Infinity" and
// "NaN" allowed, and a number beyond the type's range fails rather than becoming an infinity.
constexpr engine::NumberStyle kFloatStyle{.overflowToInfinity = false};

[[noreturn]] void BadFormat(std::string_view text, const engine::TypeInfo* target) {
  throw ReflectError(fmt::format("The text '{}' is not a valid {}.", text, target->name()));
}

Value ParseSavedNumber(const std::string& text, const engine::TypeInfo* target) {
  const bool floating = target->kind() == TypeKind::Float || target->kind() == TypeKind::Double;
  try {
    return engine::ParseNumber(text, target, engine::NumberFormat::Invariant(),
                               floating ? std::optional(kFloatStyle) : std::nullopt);
  } catch (const ConversionError& e) {
    if (e.reason() == ConversionError::Reason::OutOfRange)
      throw ReflectError(fmt::format("The text '{}' is out of range for {}.", text, target->name()));
    BadFormat(text, target);
  }
}

// Between the numeric kinds: floats become integers rounded to the nearest, ties to even. The only
// failure is a value the target cannot hold, and the message names that value.
Value ConvertSavedNumber(const Value& number, const engine::TypeInfo* target) {
  try {
    return engine::ConvertNumber(number, target);
  } catch (const ConversionError&) {
    throw ReflectError(fmt::format("The value {} is out of range for {}.", number.asNumber(), target->name()));
  }
}

}  // namespace

Value ConvertSavedValue(const Value& value, const engine::TypeInfo* target) {
  if (!target) throw ReflectError("No target type to convert to.");
  if (value.isNone()) throw ReflectError(fmt::format("Null cannot be converted to {}.", target->name()));
  if (value.type() == target || target->kind() == TypeKind::Any) return value;
  const TypeKind from = value.kind();
  const bool fromNumber = value.isNumber();
  const bool fromBool = from == TypeKind::Bool;
  const bool fromString = from == TypeKind::String;
  auto invalid = [&]() { return ReflectError(engine::InvalidCastMessage(value.type()->name(), target->name())); };
  if (engine::IsNumericType(target)) {
    if (fromNumber) return ConvertSavedNumber(value, target);
    if (fromBool) return ConvertSavedNumber(Value(value.asBool() ? 1 : 0), target);
    if (fromString) return ParseSavedNumber(value.asString(), target);
    throw invalid();
  }
  switch (target->kind()) {
    case TypeKind::Bool:
      if (fromNumber) return Value(value.asNumber() != 0.0);
      if (fromString) {
        if (std::optional<bool> b = engine::ParseBool(value.asString())) return Value(*b);
        BadFormat(value.asString(), target);
      }
      throw invalid();
    case TypeKind::String:
      if (fromNumber || fromBool) return Value(value.ToString());
      throw invalid();
    default:
      throw invalid();
  }
}

}  // namespace skate
