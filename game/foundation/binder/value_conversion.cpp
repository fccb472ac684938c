/*
 * Converts a value to a target type through a rule picked by the pair of types. ConvertValue
 * answers empty values and equal types directly, then takes the pair's rule from a shared cache or
 * from SelectRule and runs it. A refused conversion returns no value, so callers can leave their
 * target as it is; another failure returns a substitute from Fallback. IsTypeCompatible is a
 * separate test for callers and is narrower than SelectRule: text to a number has a rule but does
 * not count as compatible.
 */
#include "game/foundation/binder/value_conversion.h"

#include <unordered_map>
#include <utility>

#include "engine/log/log.h"
#include "game/foundation/binder/binding_data.h"
#include "game/foundation/binder/conversion_failure.h"
#include "game/foundation/binder/number_conversion.h"
#include "game/foundation/binder/text_parsing.h"

namespace skate {
namespace {

using engine::TypeInfo;
using engine::TypeKind;
using engine::Value;

// One conversion rule; throws ConversionFailure (or the engine's ReflectError) when it cannot.
using Rule = Value (*)(const Value& value, const TypeInfo* target, bool allowLossy);

bool IsEnum(const TypeInfo* t) { return t->kind() == TypeKind::Enum; }
bool IsText(const TypeInfo* t) { return t->kind() == TypeKind::String; }
bool IsPrimitive(const TypeInfo* t) { return t->isNumeric() || t->kind() == TypeKind::Bool; }

// The vector pairs the conversion can carry out: a float vector gains or loses its last component.
bool IsVectorPair(const TypeInfo* s, const TypeInfo* t) {
  // Vector4 and Vector2 do not pair in either direction.
  TypeKind a = s->kind(), b = t->kind();
  return (a == TypeKind::Vector3 && b == TypeKind::Vector2) || (a == TypeKind::Vector2 && b == TypeKind::Vector3) ||
         (a == TypeKind::Vector4 && b == TypeKind::Vector3) || (a == TypeKind::Vector3 && b == TypeKind::Vector4);
}

std::string Name(const TypeInfo* t) { return t ? t->shortName() : "null"; }

Value Unchanged(const Value& v, const TypeInfo*, bool) { return v; }

// A list's items as they are, now carried as the target's list type.
Value SameItems(const Value& v, const TypeInfo* target, bool) { return Value::List(target, v.asList()); }

Value ToText(const Value& v, const TypeInfo*, bool) { return Value(v.ToString()); }

Value FromText(const Value& v, const TypeInfo* target, bool) { return ParseText(v.asString(), target); }

Value Numeric(const Value& v, const TypeInfo* target, bool allowLossy) { return ConvertNumber(v, target, allowLossy); }

Value ToEnum(const Value& v, const TypeInfo* target, bool allowLossy) {
  int64_t number = 0;
  if (v.kind() == TypeKind::Enum)
    number = v.asEnum();
  else if (v.kind() == TypeKind::Bool)
    number = v.asBool() ? 1 : 0;
  else
    number = ConvertNumber(v, engine::types::Long(), allowLossy).asLong();
  return Value::Enum(target, number);
}

// Goes through Int with lossy conversion off, so a member outside the Int range is refused
// whatever allowLossy says. For a Double target, 5 becomes the Int 5 and then 5.0.
Value EnumToNumber(const Value& v, const TypeInfo* target, bool allowLossy) {
  Value asLong(v.asEnum());
  Value asInt = ConvertNumber(asLong, engine::types::Int(), false);
  return asInt.type() == target ? asInt : ConvertNumber(asInt, target, allowLossy);
}

// Relies on IsVectorPair: a Vector2 or Vector4 target can only come from a Vector3. So (1, 2, 3)
// becomes (1, 2) or (1, 2, 3, 0).
Value VectorToVector(const Value& v, const TypeInfo* target, bool) {
  switch (target->kind()) {
    case TypeKind::Vector2: {
      engine::Vec3 a = v.asVector3();
      return Value(engine::Vec2(a.x, a.y));
    }
    case TypeKind::Vector3: {
      if (v.kind() == TypeKind::Vector2) {
        engine::Vec2 a = v.asVector2();
        return Value(engine::Vec3(a.x, a.y, 0));
      }
      engine::Vec4 a = v.asVector4();
      return Value(engine::Vec3(a.x, a.y, a.z));
    }
    default: {
      engine::Vec3 a = v.asVector3();
      return Value(engine::Vec4(a.x, a.y, a.z, 0));
    }
  }
}

// The platform's general conversion between primitives: booleans as 1 and 0, numbers as true when
// not zero.
Value General(const Value& v, const TypeInfo* target, bool allowLossy) {
  // As the last rule in SelectRule, this carries out a number or enumeration to Bool and a Bool to
  // a number. Other sources, such as a vector for an Int, reach the throw.
  const TypeInfo* source = v.type();
  if (target->kind() == TypeKind::Bool) {
    if (v.isNumber()) return Value(v.asNumber() != 0);
    if (v.kind() == TypeKind::Enum) return Value(v.asEnum() != 0);
  } else if (v.kind() == TypeKind::Bool) {
    return ConvertNumber(Value(v.asBool() ? 1 : 0), target, allowLossy);
  }
  throw ConversionFailure("Invalid cast from '" + Name(source) + "' to '" + Name(target) + "'.");
}

// The conversion rules, first match decides.
Rule SelectRule(const TypeInfo* source, const TypeInfo* target) {
  // The order matters. Text to Bool must be caught by FromText, because General would throw on it.
  // An enumeration to Bool passes EnumToNumber, as Bool is not numeric, and ends in General.
  if (target->IsAssignableFrom(source)) return Unchanged;
  if (IsText(target)) return ToText;
  if (IsText(source)) return FromText;
  if (source->isNumeric() && target->isNumeric()) return Numeric;
  if (IsEnum(target) && (IsEnum(source) || source->isNumeric() || source->kind() == TypeKind::Bool)) return ToEnum;
  if (IsEnum(source) && target->isNumeric()) return EnumToNumber;
  if (IsVectorPair(source, target)) return VectorToVector;
  if (source->isList() && target->isList()) return SameItems;
  if (IsPrimitive(target)) return General;
  return nullptr;
}

struct PairHash {
  // The factor makes the hash depend on the order, since Int to Float and Float to Int are
  // different keys.
  size_t operator()(const std::pair<const TypeInfo*, const TypeInfo*>& p) const {
    return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
  }
};
using Cache = std::unordered_map<std::pair<const TypeInfo*, const TypeInfo*>, Rule, PairHash>;

Cache& SharedCache() {
  static Cache cache;
  return cache;
}

Value Fallback(const Value& value, const TypeInfo* target) {
  if (target->isValueType()) return target->DefaultValue();
  if (IsText(target)) return Value(value.ToString());
  return Value();
}

}  // namespace

bool ValueConversion::IsTypeCompatible(const TypeInfo* s, const TypeInfo* t) {
  if (!s || !t) return false;
  if (s == t || t->IsAssignableFrom(s)) return true;
  if (s->isNumeric() && t->isNumeric()) return true;
  if (IsText(t)) return true;
  if ((IsEnum(s) && IsEnum(t)) || (IsEnum(s) && t->isNumeric()) || (s->isNumeric() && IsEnum(t))) return true;
  // Assignable pairs were accepted above, so this refuses unrelated engine objects.
  if (s->isEngineObject() && t->isEngineObject()) return false;  // only what the target accepts unchanged
  if (IsVectorPair(s, t)) return true;
  // Lists are passed unchanged, so the target's elements must accept the source's.
  if (s->isList() && t->isList()) return t->element() && t->element()->IsAssignableFrom(s->element());
  // The engine's types declare no conversion operators: nothing else converts.
  return false;
}

std::optional<Value> ValueConversion::ConvertValue(const Value& value, const TypeInfo* target,
                                                   const BindingData* binding, bool detailedLogging) {
  // No binding means lossy conversions are off.
  return ConvertValue(value, target, binding && binding->allowLossyConversions, detailedLogging);
}

std::optional<Value> ValueConversion::ConvertValue(const Value& value, const TypeInfo* target, bool allowLossy,
                                                   bool detailedLogging) {
  if (!target) return Value();
  // An empty source value is not a failure: a value type gets its default.
  if (value.isNone()) return target->isValueType() ? target->DefaultValue() : Value();
  const TypeInfo* source = value.type();
  if (source == target) return value;

  const std::pair key{source, target};
  Cache& cache = SharedCache();
  try {
    if (auto it = cache.find(key); it != cache.end()) {
      try {
        return it->second(value, target, allowLossy);
      } catch (const std::exception&) {
        // Rules depend on the types alone, so the same one is picked again below; a second failure
        // reaches the outer handlers, which report it.
        cache.erase(key);  // decided anew below
      }
    }
    Rule rule = SelectRule(source, target);
    if (!rule) throw ConversionFailure("Cannot convert " + Name(source) + " to " + Name(target));
    Value out = rule(value, target, allowLossy);
    // Stored after a success with a non-empty result. The key leaves out allowLossy because each
    // call passes it to the rule.
    if (!out.isNone()) cache[key] = rule;
    return out;
  } catch (const ConversionFailure& failure) {
    std::string line = "[ObjectBinder] Conversion failed from " + Name(source) + " to " + Name(target) + ": " +
                       failure.what();
    // A refusal is logged even without detailed logging and yields no value, while other failures
    // yield the Fallback value and are logged on request.
    if (failure.isRefusal()) {
      engine::Log::Warning(line);
      return std::nullopt;
    }
    if (detailedLogging) engine::Log::Warning(line);
    return Fallback(value, target);
  } catch (const std::exception& failure) {
    if (detailedLogging)
      engine::Log::Warning("[ObjectBinder] Conversion failed from " + Name(source) + " to " + Name(target) + ": " +
                           failure.what());
    return Fallback(value, target);
  }
}

// Clearing costs just a new selection: each pair goes through SelectRule again when next needed.
void ValueConversion::ClearCache() { SharedCache().clear(); }

size_t ValueConversion::CacheSize() { return SharedCache().size(); }

}  // namespace skate
