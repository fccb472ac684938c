#include "game/foundation/save/saved_value_conversion.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace skate {
namespace {

using engine::ReflectError;
using engine::TypeKind;
using engine::Value;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

[[noreturn]] void BadFormat(std::string_view text, const engine::TypeInfo* target) {
  throw ReflectError(fmt::format("The text '{}' is not a valid {}.", text, target->name()));
}

// The digits of a number, without surrounding white space or a leading '+' (from_chars takes neither).
std::string_view NumberText(std::string_view text, const engine::TypeInfo* target) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) BadFormat(text, target);
  return s;
}

template <class N>
N ParseNumber(std::string_view text, const engine::TypeInfo* target) {
  std::string_view s = NumberText(text, target);
  N out{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec == std::errc::result_out_of_range)
    throw ReflectError(fmt::format("The text '{}' is out of range for {}.", text, target->name()));
  if (ec != std::errc() || end != s.data() + s.size()) BadFormat(text, target);
  return out;
}

bool ParseBool(std::string_view text, const engine::TypeInfo* target) {
  std::string_view s = Trim(text);
  auto is = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
  };
  if (is("true")) return true;
  if (is("false")) return false;
  BadFormat(text, target);
}

template <class I>
I RoundToInteger(double v, const engine::TypeInfo* target) {
  double r = std::nearbyint(v);  // the default rounding mode: to nearest, ties to even
  if (!(r >= static_cast<double>(std::numeric_limits<I>::min()) &&
        r <= static_cast<double>(std::numeric_limits<I>::max())))
    throw ReflectError(fmt::format("The value {} is out of range for {}.", v, target->name()));
  return static_cast<I>(r);
}

std::string Text(const Value& v) {
  switch (v.kind()) {
    case TypeKind::Bool: return v.asBool() ? "True" : "False";
    case TypeKind::Float: return fmt::format("{}", v.asFloat());
    case TypeKind::Double: return fmt::format("{}", v.asDouble());
    default: return v.ToString();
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
  auto invalid = [&]() -> ReflectError {
    return ReflectError(fmt::format("Invalid cast from '{}' to '{}'.", value.type()->name(), target->name()));
  };
  switch (target->kind()) {
    case TypeKind::Int:
      if (from == TypeKind::Int) return value;
      if (fromBool) return Value(value.asBool() ? 1 : 0);
      if (from == TypeKind::Long) return Value(RoundToInteger<int>(static_cast<double>(value.asLong()), target));
      if (fromNumber) return Value(RoundToInteger<int>(value.asNumber(), target));
      if (fromString) return Value(ParseNumber<int>(value.asString(), target));
      throw invalid();
    case TypeKind::Long:
      if (fromBool) return Value(int64_t{value.asBool() ? 1 : 0});
      if (from == TypeKind::Int) return Value(int64_t{value.asInt()});
      if (fromNumber) return Value(RoundToInteger<int64_t>(value.asNumber(), target));
      if (fromString) return Value(ParseNumber<int64_t>(value.asString(), target));
      throw invalid();
    case TypeKind::Float:
      if (fromBool) return Value(value.asBool() ? 1.0f : 0.0f);
      if (fromNumber) return Value(static_cast<float>(value.asNumber()));
      if (fromString) return Value(ParseNumber<float>(value.asString(), target));
      throw invalid();
    case TypeKind::Double:
      if (fromBool) return Value(value.asBool() ? 1.0 : 0.0);
      if (fromNumber) return Value(value.asNumber());
      if (fromString) return Value(ParseNumber<double>(value.asString(), target));
      throw invalid();
    case TypeKind::Bool:
      if (fromNumber) return Value(value.asNumber() != 0.0);
      if (fromString) return Value(ParseBool(value.asString(), target));
      throw invalid();
    case TypeKind::String:
      if (fromNumber || fromBool) return Value(Text(value));
      throw invalid();
    default:
      throw invalid();
  }
}

}  // namespace skate
