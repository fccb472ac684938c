#pragma once
// Plain records as JSON by reflection, in the manner of a platform's JSON utility: every serialized
// field in the record's field order, nested records as objects, lists as arrays.
//
//   std::string text = engine::ToJson(wrapper);                        // {"type":"int","str":"",...}
//   std::string doc = engine::ToJson(saveData, engine::JsonStyle::Pretty);
//   auto back = engine::FromJson<SaveItem>(text);
//
// Reading sets the fields the text names and leaves the others as they are; names the record does not
// have are ignored. Text that is not a JSON object, or nests deeper than kMaxJsonNesting, throws JsonError.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/reflect/json_codec.h"
#include "engine/reflect/reflected.h"

namespace engine {

enum class JsonStyle { Compact, Pretty };

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pretty printing indents by four spaces.
std::string ToJson(const Reflected& record, JsonStyle style = JsonStyle::Compact);
// A boxed record, list or single value, by its run-time type.
std::string ToJson(const Value& value, JsonStyle style = JsonStyle::Compact);

void FromJsonOverwrite(std::string_view text, Reflected& record);
template <class T>
T FromJson(std::string_view text) {
  T record{};
  FromJsonOverwrite(text, record);
  return record;
}

// The text of a JSON document in the given style; invalid UTF-8 in texts is replaced, not thrown.
std::string DumpJson(const Json& j, JsonStyle style);

}  // namespace engine
