// Text to field value. Numbers are read the same on every device: a point as the decimal separator,
// whatever the player's language.

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"
#include "game/foundation/apply/field_apply_entry.h"

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// Optional sign and digits, blanks around allowed.
template <class Int>
Int ParseInteger(std::string_view text, const char* typeName) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '-'))
    throw std::runtime_error(kBadFormat);
  Int v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range)
    throw std::runtime_error(std::string("Value was either too large or too small for an ") + typeName + ".");
  if (ec != std::errc() || end != s.data() + s.size()) throw std::runtime_error(kBadFormat);
  return v;
}

// A decimal number with an optional exponent, blanks around allowed.
template <class Real>
Real ParseReal(std::string_view text, const char* typeName) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::string_view digits = !s.empty() && s.front() == '-' ? s.substr(1) : s;
  // from_chars also reads "inf", "nan" and hexadecimal forms, which are not decimal numbers.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
    throw std::runtime_error(kBadFormat);
  Real v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range)
    throw std::runtime_error(std::string("Value was either too large or too small for a ") + typeName + ".");
  if (ec != std::errc() || end != s.data() + s.size()) throw std::runtime_error(kBadFormat);
  return v;
}

bool ParseBool(std::string_view text) {
  std::string_view s = Trim(text);
  if (EqualsIgnoreCase(s, "True")) return true;
  if (EqualsIgnoreCase(s, "False")) return false;
  throw std::runtime_error("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

// A member name (exact case), a number, or member names joined by commas (their values combined).
int64_t ParseEnum(std::string_view text, const engine::TypeInfo& type) {
  std::string_view s = Trim(text);
  if (s.empty()) throw std::runtime_error("Must specify valid information for parsing in the string.");
  if (std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '-' || s.front() == '+')
    return ParseInteger<int64_t>(s, "Int64");
  int64_t combined = 0;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(',', start);
    if (end == std::string_view::npos) end = s.size();
    std::string_view name = Trim(s.substr(start, end - start));
    std::optional<int64_t> member = type.EnumValue(name);
    if (!member) throw std::runtime_error("Requested value '" + std::string(s) + "' was not found.");
    combined |= *member;
    start = end + 1;
  }
  return combined;
}

// Parts separated by commas, empty parts dropped.
std::vector<float> ParseParts(std::string_view text) {
  std::vector<float> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    if (!part.empty()) parts.push_back(ParseReal<float>(part, "Single"));
    start = end + 1;
  }
  return parts;
}

// How many parts a vector or colour needs before any is read, so that "1" fails for its count.
size_t CountParts(std::string_view text) {
  size_t count = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) ++count;
    start = end + 1;
  }
  return count;
}

engine::Value Convert(const std::string& text, const engine::TypeInfo& type) {
  switch (type.kind()) {
    case engine::TypeKind::String: return engine::Value(text);
    case engine::TypeKind::Int: return engine::Value(ParseInteger<int>(text, "Int32"));
    case engine::TypeKind::Float: return engine::Value(ParseReal<float>(text, "Single"));
    case engine::TypeKind::Bool: return engine::Value(ParseBool(text));
    case engine::TypeKind::Enum: return engine::Value::Enum(&type, ParseEnum(text, type));
    case engine::TypeKind::Vector2: {
      if (CountParts(text) < 2) throw std::runtime_error("Vector2 requires 2 components");
      std::vector<float> p = ParseParts(text);
      return engine::Value(engine::Vec2(p[0], p[1]));
    }
    case engine::TypeKind::Vector3: {
      if (CountParts(text) < 3) throw std::runtime_error("Vector3 requires 3 components");
      std::vector<float> p = ParseParts(text);
      return engine::Value(engine::Vec3(p[0], p[1], p[2]));
    }
    case engine::TypeKind::Color: {
      if (CountParts(text) < 3) throw std::runtime_error("Color requires at least 3 components");
      std::vector<float> p = ParseParts(text);
      return engine::Value(engine::Color(p[0], p[1], p[2], p.size() > 3 ? p[3] : 1.0f));
    }
    // The standard conversions of text to the other plain kinds.
    case engine::TypeKind::Long: return engine::Value(ParseInteger<int64_t>(text, "Int64"));
    case engine::TypeKind::Double: return engine::Value(ParseReal<double>(text, "Double"));
    case engine::TypeKind::Any: return engine::Value(text);
    default: throw std::runtime_error("Invalid cast from 'String' to '" + type.name() + "'.");
  }
}

}  // namespace

engine::Value FieldApplyEntry::ConvertStringToType(const std::string& value, const engine::TypeInfo* type) {
  const std::string typeName = type ? type->shortName() : std::string("null");
  if (value.empty()) {
    engine::Log::Error("[ConvertStringToType] String value rỗng cho type '" + typeName + "'");
    return {};
  }
  engine::Log::Info("[ConvertStringToType] Converting '" + value + "' to " + typeName);
  try {
    if (!type) throw std::runtime_error("Value cannot be null. (Parameter 'conversionType')");
    return Convert(value, *type);
  } catch (const std::exception& e) {
    engine::Log::Error("[ConvertStringToType] Lỗi chuyển đổi '" + value + "' sang " + typeName + ": " + e.what());
    return {};
  }
}
