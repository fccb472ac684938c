#include "game/foundation/binder/text_parsing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/color.h"
#include "game/foundation/binder/conversion_failure.h"

namespace skate {
namespace {

using engine::TypeKind;
using engine::Value;

const char* const kBadFormat = "Input string was not in a correct format.";

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Leading sign, digits with "," group separators in the integer part, a "." fraction and an
// exponent; surrounding white space is allowed. Returns the text as the number parser wants it.
std::string NormaliseReal(std::string_view text) {
  std::string_view s = Trim(text);
  std::string out;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  bool digits = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      out += c;
      digits = true;
    } else if (c == ',' && digits) {
      continue;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    out += '.';
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
      out += s[i];
      digits = true;
    }
  }
  if (!digits) throw ConversionFailure(kBadFormat);
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    size_t expStart = i;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) out += s[i];
    if (i == expStart) throw ConversionFailure(kBadFormat);
  }
  if (i != s.size()) throw ConversionFailure(kBadFormat);
  return out;
}

// The decimal order of magnitude of a normalised number: positive for |x| >= 1.
long DecimalOrder(const std::string& s) {
  size_t i = s[0] == '-' ? 1 : 0;
  long order = 0;
  while (i < s.size() && s[i] == '0') ++i;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++order;
  if (order == 0 && i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] == '0'; ++i) --order;
  size_t e = s.find('e');
  if (e != std::string::npos) order += std::strtol(s.c_str() + e + 1, nullptr, 10);
  return order;
}

template <class F>
F ParseFloating(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = !t.empty() && t.front() == '-';
  std::string_view word = (!t.empty() && (t.front() == '-' || t.front() == '+')) ? t.substr(1) : t;
  if (EqualsIgnoreCase(word, "Infinity")) return negative ? -INFINITY : INFINITY;
  if (EqualsIgnoreCase(t, "NaN")) return NAN;
  std::string s = NormaliseReal(text);
  F value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large gives an infinity, too small a zero, as the platform's parser does.
    F magnitude = DecimalOrder(s) > 0 ? static_cast<F>(INFINITY) : F(0);
    return negative ? -magnitude : magnitude;
  }
  if (ec != std::errc() || end != s.data() + s.size()) throw ConversionFailure(kBadFormat);
  return value;
}

Value ParseVector(const std::string& text, int size, const engine::TypeInfo* target) {
  std::string_view s = text;
  while (!s.empty() && (s.front() == '(' || s.front() == ')')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '(' || s.back() == ')')) s.remove_suffix(1);
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    parts.push_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (static_cast<int>(parts.size()) < size) throw ConversionFailure("Invalid " + target->shortName() + " format");
  float c[4] = {0, 0, 0, 0};
  for (int i = 0; i < size; ++i) c[i] = ParseSingle(parts[static_cast<size_t>(i)]);
  switch (size) {
    case 2: return Value(engine::Vec2(c[0], c[1]));
    case 3: return Value(engine::Vec3(c[0], c[1], c[2]));
    default: return Value(engine::Vec4(c[0], c[1], c[2], c[3]));
  }
}

}  // namespace

int64_t ParseInteger(std::string_view text, const engine::TypeInfo* target) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    throw ConversionFailure(kBadFormat);
  const std::string tooLarge = "Value was either too large or too small for an " + target->shortName() + ".";
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  (void)end;
  if (ec != std::errc()) throw ConversionFailure(tooLarge);
  const uint64_t limit = target->kind() == TypeKind::Int ? (negative ? 2147483648ull : 2147483647ull)
                                                         : (negative ? 9223372036854775808ull : 9223372036854775807ull);
  if (magnitude > limit) throw ConversionFailure(tooLarge);
  if (negative) return magnitude == 9223372036854775808ull ? INT64_MIN : -static_cast<int64_t>(magnitude);
  return static_cast<int64_t>(magnitude);
}

double ParseReal(std::string_view text) { return ParseFloating<double>(text); }
float ParseSingle(std::string_view text) { return ParseFloating<float>(text); }

Value ParseText(const std::string& text, const engine::TypeInfo* target) {
  if (text.empty()) return target->isValueType() ? target->DefaultValue() : Value();
  switch (target->kind()) {
    case TypeKind::Int: return Value(static_cast<int>(ParseInteger(text, target)));
    case TypeKind::Long: return Value(ParseInteger(text, target));
    case TypeKind::Float: return Value(ParseSingle(text));
    case TypeKind::Double: return Value(ParseReal(text));
    case TypeKind::Bool: {
      std::string_view t = Trim(text);
      if (EqualsIgnoreCase(t, "True")) return Value(true);
      if (EqualsIgnoreCase(t, "False")) return Value(false);
      throw ConversionFailure("String '" + text + "' was not recognized as a valid Boolean.");
    }
    case TypeKind::Vector2: return ParseVector(text, 2, target);
    case TypeKind::Vector3: return ParseVector(text, 3, target);
    case TypeKind::Vector4: return ParseVector(text, 4, target);
    case TypeKind::Color: {
      if (std::optional<engine::Color> c = engine::Color::ParseHtml(text)) return Value(*c);
      throw ConversionFailure("Invalid Color format");
    }
    case TypeKind::Enum: {
      if (std::optional<int64_t> v = target->EnumValue(text, true)) return Value::Enum(target, *v);
      throw ConversionFailure("Requested value '" + text + "' was not found.");
    }
    default: throw ConversionFailure("Cannot parse '" + text + "' to " + target->shortName());
  }
}

}  // namespace skate
