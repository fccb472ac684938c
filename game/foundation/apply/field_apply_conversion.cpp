// Text to field value. Numbers are read the same on every device: a point as the decimal separator,
// whatever the player's language.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/log/log.h"
#include "engine/reflect/number_format.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_convert.h"
#include "game/foundation/apply/field_apply_entry.h"

namespace {

using engine::TypeKind;
using engine::Value;

// Authored floats are plain decimal numbers with an optional exponent: no group separators, no
// "Infinity" or "NaN", and one beyond the type's range fails rather than becoming an infinity.
constexpr engine::NumberStyle kDecimalStyle{.allowSymbols = false, .overflowToInfinity = false};

[[noreturn]] void Fail(std::string message) { throw std::runtime_error(std::move(message)); }

// A number of the field's numeric kind; integers as an optional sign and digits.
Value ParseNumber(std::string_view text, const engine::TypeInfo& type) {
  const bool floating = type.kind() == TypeKind::Float || type.kind() == TypeKind::Double;
  return engine::ParseNumber(text, &type, engine::NumberFormat::Invariant(),
                             floating ? std::optional(kDecimalStyle) : std::nullopt);
}

// The parts of a vector or colour: separated by commas, empty parts dropped. Too few fail with
// `tooFew` before any is read, so that "1" fails for its count; parts beyond `most` are ignored.
std::vector<float> ParseComponents(std::string_view text, size_t needed, size_t most, const char* tooFew) {
  std::vector<std::string_view> parts;
  for (std::string_view part : engine::SplitText(text, ","))
    if (!part.empty()) parts.push_back(part);
  if (parts.size() < needed) Fail(tooFew);
  if (parts.size() > most) parts.resize(most);
  std::vector<float> values;
  values.reserve(parts.size());
  for (std::string_view part : parts) values.push_back(ParseNumber(part, *engine::types::Float()).asFloat());
  return values;
}

Value Convert(const std::string& text, const engine::TypeInfo& type) {
  std::string error;
  switch (type.kind()) {
    case TypeKind::String:
    case TypeKind::Any: return Value(text);
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::Long:  // the standard conversion of text to the wider kinds reads them alike
    case TypeKind::Double: return ParseNumber(text, type);
    case TypeKind::Bool:
      if (std::optional<bool> b = engine::ParseBool(text, &error)) return Value(*b);
      Fail(error);
    case TypeKind::Enum:  // member names in their exact case
      if (std::optional<int64_t> v = engine::ParseEnum(&type, text, false, &error)) return Value::Enum(&type, *v);
      Fail(error);
    case TypeKind::Vector2: {
      std::vector<float> p = ParseComponents(text, 2, 2, "Vector2 requires 2 components");
      return Value(engine::Vec2(p[0], p[1]));
    }
    case TypeKind::Vector3: {
      std::vector<float> p = ParseComponents(text, 3, 3, "Vector3 requires 3 components");
      return Value(engine::Vec3(p[0], p[1], p[2]));
    }
    case TypeKind::Color: {
      std::vector<float> p = ParseComponents(text, 3, 4, "Color requires at least 3 components");
      return Value(engine::Color(p[0], p[1], p[2], p.size() > 3 ? p[3] : 1.0f));
    }
    default: Fail(engine::InvalidCastMessage("String", type.name()));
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
