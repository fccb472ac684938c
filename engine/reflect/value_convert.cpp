#include "engine/reflect/value_convert.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/reflect/text_scan.h"

namespace engine {
namespace {

[[noreturn]] void Overflow(const TypeInfo* target) {
  throw ConversionError(NumberOverflowMessage(target->name()), ConversionError::Reason::OutOfRange);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// A floating value as an integer of [lo, hi], rounded half to even.
template <class Int>
Int RoundToInteger(double v, const TypeInfo* target) {
  if (std::isnan(v)) Overflow(target);
  double r = std::nearbyint(v);  // the default rounding mode: nearest, ties to even
  // The upper bound 2^(bits-1) itself is out of range; it is exactly representable as a double.
  constexpr double hi = -static_cast<double>(std::numeric_limits<Int>::min());
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) || r >= hi) Overflow(target);
  return static_cast<Int>(r);
}

// A double as a float. Narrowing a value beyond the float range is undefined behaviour, so such a
// value becomes the infinity of its sign explicitly.
float NarrowToFloatOrInfinity(double v) {
  constexpr double largest = std::numeric_limits<float>::max();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  if (v > largest) return infinity;
  if (v < -largest) return -infinity;
  return static_cast<float>(v);
}

bool SameNumber(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  if (a.kind() == TypeKind::Float && std::isnan(a.asFloat())) return std::isnan(b.asFloat());
  if (a.kind() == TypeKind::Double && std::isnan(a.asDouble())) return std::isnan(b.asDouble());
  return a == b;
}

}  // namespace

bool IsNumericType(const TypeInfo* t) { return t && t->isNumeric(); }

std::optional<float> NearestFloat(double v) {
  // Halfway between the largest float and 2^128 rounds up (the largest float's last bit is odd), so
  // from there on the nearest float is an infinity; below it, the largest float itself: its own
  // shortest text, 3.4028235e38, reads as a double a little above it and must come back as it.
  constexpr double roundsToInfinity = 0x1.ffffffp127;
  constexpr double largest = std::numeric_limits<float>::max();
  if (!std::isfinite(v) || std::fabs(v) <= largest) return static_cast<float>(v);
  if (std::fabs(v) >= roundsToInfinity) return std::nullopt;
  return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
}

Value ConvertNumber(const Value& v, const TypeInfo* target) {
  const TypeKind from = v.kind();
  const bool integral = from == TypeKind::Int || from == TypeKind::Long;
  if (!integral && from != TypeKind::Float && from != TypeKind::Double) {
    throw ConversionError(
        fmt::format("Cannot convert {} to {}", v.type() ? v.type()->name() : "null", target ? target->name() : "null"));
  }
  if (!IsNumericType(target)) throw ConversionError(fmt::format("{} is not a numeric type", target ? target->name() : "null"));
  if (v.type() == target) return v;
  // The source read once: a whole number exactly as an Int64, a floating one as a double.
  const int64_t whole = from == TypeKind::Int ? v.asInt() : from == TypeKind::Long ? v.asLong() : 0;
  const double real = integral ? 0.0 : from == TypeKind::Float ? v.asFloat() : v.asDouble();
  switch (target->kind()) {
    case TypeKind::Int:
      if (!integral) return Value(RoundToInteger<int32_t>(real, target));
      if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) Overflow(target);
      return Value(static_cast<int>(whole));
    case TypeKind::Long: return Value(integral ? whole : RoundToInteger<int64_t>(real, target));
    case TypeKind::Float: return Value(integral ? static_cast<float>(whole) : NarrowToFloatOrInfinity(real));
    case TypeKind::Double: return Value(integral ? static_cast<double>(whole) : real);
    default: Overflow(target);
  }
}

std::optional<Value> ConvertNumberExactly(const Value& v, const TypeInfo* target) {
  try {
    Value there = ConvertNumber(v, target);
    if (SameNumber(ConvertNumber(there, v.type()), v)) return there;
  } catch (const ReflectError&) {
  }
  return std::nullopt;
}

bool IsLossyConversion(const Value& v, const TypeInfo* target) { return !ConvertNumberExactly(v, target); }

std::optional<bool> ParseBool(std::string_view text, std::string* error) {
  std::string_view t = TrimSpace(text);
  if (EqualsIgnoreCase(t, "True")) return true;
  if (EqualsIgnoreCase(t, "False")) return false;
  SetError(error, fmt::format("String '{}' was not recognized as a valid Boolean.", text));
  return std::nullopt;
}

Value ParseNumber(std::string_view text, const TypeInfo* target, const NumberFormat& format,
                  std::optional<NumberStyle> style) {
  std::string error;
  switch (target ? target->kind() : TypeKind::Void) {
    case TypeKind::Int:
      if (auto v = ParseInt32(text, format, &error, style.value_or(NumberStyle::Integer())))
        return Value(static_cast<int>(*v));
      break;
    case TypeKind::Long:
      if (auto v = ParseInt64(text, format, &error, style.value_or(NumberStyle::Integer()))) return Value(*v);
      break;
    case TypeKind::Float:
      if (auto v = ParseFloat(text, format, &error, style.value_or(NumberStyle::Float()))) return Value(*v);
      break;
    case TypeKind::Double:
      if (auto v = ParseDouble(text, format, &error, style.value_or(NumberStyle::Float()))) return Value(*v);
      break;
    default:
      throw ConversionError(fmt::format("Cannot parse '{}' to {}", text, target ? target->name() : "null"));
  }
  // The parsers fail with one of two texts: the format one, or the overflow one.
  throw ConversionError(error, error == kBadNumberFormatMessage ? ConversionError::Reason::BadFormat
                                                                : ConversionError::Reason::OutOfRange);
}

std::optional<int64_t> ParseEnum(const TypeInfo* enumType, std::string_view text, bool ignoreCase,
                                 std::string* error) {
  if (!enumType || enumType->kind() != TypeKind::Enum) {
    SetError(error, fmt::format("{} is not an enumeration", enumType ? enumType->name() : "null"));
    return std::nullopt;
  }
  std::string_view t = TrimSpace(text);
  if (t.empty()) {
    SetError(error, "Must specify valid information for parsing in the string.");
    return std::nullopt;
  }
  if (std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '-' || t.front() == '+')
    return ParseInt64(t, NumberFormat::Invariant(), error);
  int64_t combined = 0;
  for (std::string_view part : SplitText(t, ",")) {
    auto v = enumType->EnumValue(TrimSpace(part), ignoreCase);
    if (!v) {
      SetError(error, fmt::format("Requested value '{}' was not found.", t));
      return std::nullopt;
    }
    combined |= *v;
  }
  return combined;
}

std::string InvalidCastMessage(std::string_view fromTypeName, std::string_view toTypeName) {
  return fmt::format("Invalid cast from '{}' to '{}'.", fromTypeName, toTypeName);
}

std::string ToText(const Value& v, const NumberFormat& format) {
  switch (v.kind()) {
    case TypeKind::Int: return FormatNumber(static_cast<int64_t>(v.asInt()), format);
    case TypeKind::Long: return FormatNumber(v.asLong(), format);
    case TypeKind::Float: return FormatNumber(v.asFloat(), format);
    case TypeKind::Double: return FormatNumber(v.asDouble(), format);
    case TypeKind::Vector2:
    case TypeKind::Vector3:
    case TypeKind::Vector4:
    case TypeKind::Quaternion:
    case TypeKind::Color: {
      std::string text = v.ToString();
      if (format.decimalSeparator == ".") return text;
      std::string out;
      for (char c : text) {
        if (c == '.') out += format.decimalSeparator;
        else out.push_back(c);
      }
      return out;
    }
    default: return v.ToString();
  }
}

}  // namespace engine
