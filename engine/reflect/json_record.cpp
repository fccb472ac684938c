/*
 * Turns records and boxed values into JSON text and back, with a new codec for each call and the
 * shared plain references. Reading checks the nesting of the raw text, parses it and requires an
 * object at the top before it touches the record, so a refused text leaves the record unchanged.
 */
#include "engine/reflect/json_record.h"

#include <fmt/format.h>

#include "engine/reflect/json_limits.h"

namespace engine {

std::string DumpJson(const Json& j, JsonStyle style) {
  return j.dump(style == JsonStyle::Pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

std::string ToJson(const Reflected& record, JsonStyle style) {
  JsonCodec codec(PlainJsonReferences::Shared());
  return DumpJson(codec.WriteFields(record), style);
}

std::string ToJson(const Value& value, JsonStyle style) {
  JsonCodec codec(PlainJsonReferences::Shared());
  return DumpJson(codec.Write(value, value.type()), style);
}

void FromJsonOverwrite(std::string_view text, Reflected& record) {
  if (JsonNestsDeeperThan(text, kMaxJsonNesting))
    throw JsonError("JSON parse error: the text's " + TooDeepMessage(kMaxJsonNesting));
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw JsonError(fmt::format("JSON parse error: {}", e.what()));
  }
  if (!doc.is_object()) throw JsonError("JSON parse error: the text is not a JSON object");
  JsonCodec codec(PlainJsonReferences::Shared());
  // This codec has no report callback, so skipped fields pass silently.
  codec.ReadFields(doc, record);
}

}  // namespace engine
