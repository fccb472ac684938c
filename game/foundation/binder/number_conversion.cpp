#include "game/foundation/binder/number_conversion.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "game/foundation/binder/conversion_failure.h"

namespace skate {
namespace {

using engine::TypeKind;
using engine::Value;

std::optional<Value> FromInteger(int64_t x, TypeKind target) {
  switch (target) {
    case TypeKind::Int:
      if (x < INT32_MIN || x > INT32_MAX) return std::nullopt;
      return Value(static_cast<int>(x));
    case TypeKind::Long: return Value(x);
    case TypeKind::Float: return Value(static_cast<float>(x));
    case TypeKind::Double: return Value(static_cast<double>(x));
    default: return std::nullopt;
  }
}

std::optional<Value> FromReal(double x, TypeKind target) {
  switch (target) {
    case TypeKind::Int:
    case TypeKind::Long: {
      if (!std::isfinite(x)) return std::nullopt;
      double r = std::nearbyint(x);  // the default rounding mode: nearest, halves to even
      if (target == TypeKind::Int) {
        if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
        return Value(static_cast<int>(r));
      }
      if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return std::nullopt;
      return Value(static_cast<int64_t>(r));
    }
    case TypeKind::Float:
      // Beyond the float range the result is an infinity, as the platform's number conversion gives.
      if (std::isfinite(x) && std::fabs(x) > FLT_MAX) return Value(std::copysign(INFINITY, static_cast<float>(x)));
      return Value(static_cast<float>(x));
    case TypeKind::Double: return Value(x);
    default: return std::nullopt;
  }
}

std::optional<Value> Exact(const Value& v, TypeKind target) {
  switch (v.kind()) {
    case TypeKind::Int: return FromInteger(v.asInt(), target);
    case TypeKind::Long: return FromInteger(v.asLong(), target);
    case TypeKind::Float: return FromReal(v.asFloat(), target);
    case TypeKind::Double: return FromReal(v.asDouble(), target);
    default: return std::nullopt;
  }
}

// Equal numbers of one kind; a NaN equals a NaN, as value equality has it.
bool SameNumber(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case TypeKind::Int: return a.asInt() == b.asInt();
    case TypeKind::Long: return a.asLong() == b.asLong();
    case TypeKind::Float: return a.asFloat() == b.asFloat() || (std::isnan(a.asFloat()) && std::isnan(b.asFloat()));
    case TypeKind::Double:
      return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    default: return false;
  }
}

}  // namespace

Value ConvertNumber(const Value& value, const engine::TypeInfo* target, bool allowLossy) {
  const std::string& from = value.type()->shortName();
  const std::string& to = target->shortName();
  std::optional<Value> out = Exact(value, target->kind());
  bool lossy = !out;
  if (out) {
    std::optional<Value> back = Exact(*out, value.kind());
    lossy = !back || !SameNumber(*back, value);
  }
  if (lossy && !allowLossy)
    throw ConversionFailure("Lossy conversion from " + from + " to " + to + " not allowed", true);
  if (!out) throw ConversionFailure("Value was either too large or too small for an " + to + ".", true);
  return *out;
}

}  // namespace skate
