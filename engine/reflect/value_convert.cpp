#include "engine/reflect/value_convert.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

[[noreturn]] void Overflow(const TypeInfo* target) { throw ConversionError(NumberOverflowMessage(target->name())); }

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

bool SameNumber(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  if (a.kind() == TypeKind::Float && std::isnan(a.asFloat())) return std::isnan(b.asFloat());
  if (a.kind() == TypeKind::Double && std::isnan(a.asDouble())) return std::isnan(b.asDouble());
  return a == b;
}

}  // namespace

bool IsNumericType(const TypeInfo* t) { return t && t->isNumeric(); }

Value ConvertNumber(const Value& v, const TypeInfo* target) {
  if (!v.isNumber()) {
    throw ConversionError(
        fmt::format("Cannot convert {} to {}", v.type() ? v.type()->name() : "null", target ? target->name() : "null"));
  }
  if (!IsNumericType(target)) throw ConversionError(fmt::format("{} is not a numeric type", target ? target->name() : "null"));
  if (v.type() == target) return v;
  const bool integral = v.kind() == TypeKind::Int || v.kind() == TypeKind::Long;
  switch (target->kind()) {
    case TypeKind::Int:
      if (integral) {
        int64_t n = v.kind() == TypeKind::Int ? v.asInt() : v.asLong();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) Overflow(target);
        return Value(static_cast<int>(n));
      }
      return Value(RoundToInteger<int32_t>(v.asNumber(), target));
    case TypeKind::Long:
      if (integral) return Value(static_cast<int64_t>(v.kind() == TypeKind::Int ? v.asInt() : v.asLong()));
      return Value(RoundToInteger<int64_t>(v.asNumber(), target));
    case TypeKind::Float:
      if (v.kind() == TypeKind::Long) return Value(static_cast<float>(v.asLong()));
      return Value(static_cast<float>(v.asNumber()));
    case TypeKind::Double:
      if (v.kind() == TypeKind::Long) return Value(static_cast<double>(v.asLong()));
      return Value(v.asNumber());
    default: Overflow(target);
  }
}

bool IsLossyConversion(const Value& v, const TypeInfo* target) {
  try {
    Value there = ConvertNumber(v, target);
    Value back = ConvertNumber(there, v.type());
    return !SameNumber(back, v);
  } catch (const ReflectError&) {
    return true;
  }
}

std::optional<bool> ParseBool(std::string_view text) {
  std::string_view t = Trim(text);
  if (EqualsIgnoreCase(t, "True")) return true;
  if (EqualsIgnoreCase(t, "False")) return false;
  return std::nullopt;
}

Value ParseNumber(std::string_view text, const TypeInfo* target, const NumberFormat& format) {
  std::string error;
  switch (target ? target->kind() : TypeKind::Void) {
    case TypeKind::Int:
      if (auto v = ParseInt32(text, format, &error)) return Value(static_cast<int>(*v));
      break;
    case TypeKind::Long:
      if (auto v = ParseInt64(text, format, &error)) return Value(*v);
      break;
    case TypeKind::Float:
      if (auto v = ParseFloat(text, format, &error)) return Value(*v);
      break;
    case TypeKind::Double:
      if (auto v = ParseDouble(text, format, &error)) return Value(*v);
      break;
    default:
      throw ConversionError(fmt::format("Cannot parse '{}' to {}", text, target ? target->name() : "null"));
  }
  throw ConversionError(error);
}

std::optional<int64_t> ParseEnum(const TypeInfo* enumType, std::string_view text, bool ignoreCase) {
  if (!enumType || enumType->kind() != TypeKind::Enum) return std::nullopt;
  std::string_view t = Trim(text);
  if (t.empty()) return std::nullopt;
  if (std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '-' || t.front() == '+') {
    if (auto n = ParseInt64(t, NumberFormat::Invariant())) return *n;
    return std::nullopt;
  }
  int64_t combined = 0;
  size_t start = 0;
  while (start <= t.size()) {
    size_t comma = t.find(',', start);
    if (comma == std::string_view::npos) comma = t.size();
    std::string_view part = Trim(t.substr(start, comma - start));
    auto v = enumType->EnumValue(part, ignoreCase);
    if (!v) return std::nullopt;
    combined |= *v;
    start = comma + 1;
  }
  return combined;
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
