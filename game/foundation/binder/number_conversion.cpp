#include "game/foundation/binder/number_conversion.h"

#include <optional>
#include <utility>

#include "engine/reflect/value_convert.h"
#include "game/foundation/binder/conversion_failure.h"

namespace skate {

engine::Value ConvertNumber(const engine::Value& value, const engine::TypeInfo* target, bool allowLossy) {
  if (!allowLossy) {
    if (std::optional<engine::Value> exact = engine::ConvertNumberExactly(value, target)) return *std::move(exact);
    throw ConversionFailure(
        "Lossy conversion from " + value.type()->shortName() + " to " + target->shortName() + " not allowed", true);
  }
  try {
    return engine::ConvertNumber(value, target);
  } catch (const engine::ConversionError& outOfRange) {
    // A number the target cannot hold is refused like a lossy one: the binding's target keeps its value.
    throw ConversionFailure(outOfRange.what(), true);
  }
}

}  // namespace skate
