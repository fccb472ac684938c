#pragma once
// Conversions between the engine's number types (Int32, Int64, Single, Double) for bindings, on the
// engine's number conversion: a conversion is lossy when converting the value there and back does
// not give it again (or when either step fails); a float becomes an integer by rounding to the
// nearest, halves to even.

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace skate {

// The number `value` as the numeric type `target`. Throws a refusing ConversionFailure when the
// conversion is lossy and `allowLossy` is off, or when the value is out of the target's range.
engine::Value ConvertNumber(const engine::Value& value, const engine::TypeInfo* target, bool allowLossy);

}  // namespace skate
