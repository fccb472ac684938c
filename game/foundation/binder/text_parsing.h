#pragma once
// Reading a binding's text value as another type: integers, floats, booleans, vectors ("(1, 2, 3)"),
// colours in the HTML syntax and enumeration members by name. Numbers are read by the engine's
// parsers: integers and vector components in the device's number format, floats in the invariant
// one.

#include <string>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace skate {

// Throws ConversionFailure, or the engine's ConversionError for a number, with the parser's message
// when the text does not fit the type.
engine::Value ParseText(const std::string& text, const engine::TypeInfo* target);

}  // namespace skate
