#pragma once
// Reading a binding's text value as another type: integers, floats, booleans, vectors ("(1, 2, 3)"),
// colours in the HTML syntax and enumeration members by name. The engine has no culture settings:
// the device's number format is the invariant one.

#include <string>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace skate {

// Throws ConversionFailure with the parser's message when the text does not fit the type.
engine::Value ParseText(const std::string& text, const engine::TypeInfo* target);

// Numbers as the parsers above read them (exposed for the tests of the number formats).
int64_t ParseInteger(std::string_view text, const engine::TypeInfo* target);
double ParseReal(std::string_view text);
float ParseSingle(std::string_view text);

}  // namespace skate
