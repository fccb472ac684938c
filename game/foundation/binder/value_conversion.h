#pragma once
// The binder's two conversion services: the compatibility test, which decides beforehand whether a
// pair of declared types may be bound, and the conversion of one value, with its lossy-number rule,
// text parsing and fall-backs. Every pair the test admits is one the conversion carries out.
//
// One conversion cache serves every binder in the process: from (run-time type, target type) to the
// rule that succeeded for that pair, so that a binding run every fixed step decides its rule once.

#include <cstddef>
#include <optional>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace skate {

class BindingData;

class ValueConversion {
 public:
  static bool IsTypeCompatible(const engine::TypeInfo* sourceType, const engine::TypeInfo* targetType);

  // `value` as `targetType` for `binding` (nullptr: lossy conversions refused). Empty when the
  // conversion was refused (a number the target cannot hold as the binding allows): the refusal is
  // logged and the caller leaves its target as it is. Other failures give the target's default
  // value (the text form for a text target), with a warning under detailed logging.
  static std::optional<engine::Value> ConvertValue(const engine::Value& value, const engine::TypeInfo* targetType,
                                                   const BindingData* binding, bool detailedLogging = false);
  // The same with the binding's lossy flag given directly (handlers keep the flag, not the record).
  static std::optional<engine::Value> ConvertValue(const engine::Value& value, const engine::TypeInfo* targetType,
                                                   bool allowLossy, bool detailedLogging);

  static void ClearCache();
  static size_t CacheSize();
};

}  // namespace skate
