#pragma once
// How a Listener turns one element of a bus event's argument array into a parameter of the method it
// calls. Numbers, booleans and texts take the general conversion (an absent element gives the
// type's zero, a text is read in the device's number format, every narrowing is range-checked);
// references pass when they are of the parameter's class and are dropped otherwise; vectors and
// rotations must be exactly of the parameter's type; arrays pass or are replaced by an empty one.
//
// A conversion that cannot be made throws ArgumentConversionError; the Listener logs its message.

#include <stdexcept>
#include <string>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace skate::adapters {

class ArgumentConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for the parameter types the conversion knows: Int32, Single, Boolean, String, Vector2,
// Vector3, Quaternion, engine object and record classes, interfaces, and lists.
bool IsConvertibleParameter(const engine::TypeInfo* parameter);

// The element as a value of exactly the parameter's type (or none for a reference parameter).
engine::Value ConvertArgument(const engine::Value& element, const engine::TypeInfo* parameter);

// The strict form of the older Listeners: the element must already be of the parameter's type.
engine::Value ExactArgument(const engine::Value& element, const engine::TypeInfo* parameter);

// An optional trailing parameter: the element when it is of exactly the parameter's type, else the
// type's default (false, 0, none). Never fails.
engine::Value OptionalArgument(const engine::Value& element, const engine::TypeInfo* parameter);

// The text of a label setter that shows numbers whole: a single or double number becomes the text
// of its value truncated toward zero (it must fit a 32-bit integer), anything else the general text.
engine::Value TruncatingText(const engine::Value& element);

}  // namespace skate::adapters
