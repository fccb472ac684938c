/*
 * Turns text into a value of a wanted type. ParseText picks the reader by the target's kind and
 * hands vectors to ParseVector, which splits the text and reads each component as a float. Text
 * that does not fit ends in an exception for the caller to handle; empty text is answered without
 * parsing.
 */
#include "game/foundation/binder/text_parsing.h"

#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/reflect/number_format.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/value_convert.h"
#include "game/foundation/binder/conversion_failure.h"

namespace skate {
namespace {

using engine::NumberFormat;
using engine::NumberStyle;
using engine::TypeKind;
using engine::Value;

// Floats as the platform reads typed text: group separators in the integer part allowed.
constexpr NumberStyle kFloatStyle = NumberStyle::FloatWithGroups();

// Strips any run of brackets from both ends and needs at least size parts. Further parts are
// ignored, so "(1, 2, 3)" read as a Vector2 gives (1, 2).
Value ParseVector(const std::string& text, int size, const engine::TypeInfo* target) {
  std::string_view s = text;
  while (!s.empty() && (s.front() == '(' || s.front() == ')')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '(' || s.back() == ')')) s.remove_suffix(1);
  std::vector<std::string_view> parts = engine::SplitText(s, ",");
  if (static_cast<int>(parts.size()) < size) throw ConversionFailure("Invalid " + target->shortName() + " format");
  float c[4] = {0, 0, 0, 0};
  for (int i = 0; i < size; ++i)
    c[i] = engine::ParseNumber(parts[static_cast<size_t>(i)], engine::types::Float(), NumberFormat::Device(), kFloatStyle)
               .asFloat();
  switch (size) {
    case 2: return Value(engine::Vec2(c[0], c[1]));
    case 3: return Value(engine::Vec3(c[0], c[1], c[2]));
    default: return Value(engine::Vec4(c[0], c[1], c[2], c[3]));
  }
}

}  // namespace

Value ParseText(const std::string& text, const engine::TypeInfo* target) {
  // Must come before the switch, where empty text would reach the parsers. A value type gets its
  // default, other types an empty Value.
  if (text.empty()) return target->isValueType() ? target->DefaultValue() : Value();
  switch (target->kind()) {
    case TypeKind::Int:
    case TypeKind::Long: return engine::ParseNumber(text, target, NumberFormat::Device());
    case TypeKind::Float:
    // The invariant format reads "1,234.5" as 1234.5 whatever the device's settings.
    case TypeKind::Double: return engine::ParseNumber(text, target, NumberFormat::Invariant(), kFloatStyle);
    case TypeKind::Bool: {
      std::string error;
      if (std::optional<bool> b = engine::ParseBool(text, &error)) return Value(*b);
      throw ConversionFailure(error);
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
    // Kinds without a reader above, lists among them, end as a failure.
    default: throw ConversionFailure("Cannot parse '" + text + "' to " + target->shortName());
  }
}

}  // namespace skate
