#pragma once
// Converts a value read from the saved game to the declared type of the field it restores, the way
// the standard conversion between int, float, bool and string does: an int stored for a float field
// is widened, a float for an int field is rounded to the nearest integer (ties to even), a string is
// parsed ("12", "2.5", "True"), a number or bool becomes its text. Throws engine::ReflectError when the
// value cannot become that type (text that is not a number, a number out of range, a type the
// conversion does not know).

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace skate {

engine::Value ConvertSavedValue(const engine::Value& value, const engine::TypeInfo* target);

}  // namespace skate
