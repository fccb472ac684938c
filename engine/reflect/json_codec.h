#pragma once
// Boxed values and the fields of registered types as JSON, by declared type. Used for plain records
// (json_record.h) and for the data files of scenes, templates and data assets (data_files.h); the two
// differ only in how references to engine objects are written and read (JsonReferences).
//
// Forms, by declared type: Boolean true/false; Int32 and Int64 integers; Single and Double numbers;
// String text; vectors, quaternions ([x, y, z, w]) and colours ([r, g, b, a]) arrays of numbers;
// LayerMask its bits as a number; enumerations a member's name; records an object of their fields
// ("$type" first when the value is of a type derived from the declared one); lists arrays; editor-wired
// events the array of their persistent listeners; a field of the Any type (Value) a typed value
// {"type": "Single", "value": 2.5} or null; engine objects as JsonReferences writes them.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace engine {

// Objects keep the key order in which they are written (field order), and so do documents read back.
using Json = nlohmann::ordered_json;

// A value that could not be read; what() says why ("expected a number").
class JsonValueError : public ReflectError {
 public:
  using ReflectError::ReflectError;
};

class JsonReferences {
 public:
  virtual ~JsonReferences() = default;
  // The JSON of a reference to `target` (nullptr: none, or a target that is gone).
  virtual Json Write(const Object* target) = 0;
  // The object a JSON reference names, of type `want` (a component type, an asset type, ...); none
  // for null. Throws JsonValueError when it cannot be read or is of another type.
  virtual Object* Read(const Json& j, const TypeInfo* want) = 0;
};

// References outside any data file: assets with a path as {"asset": path} (loaded from the current
// world's store when read); other objects are written as null.
class PlainJsonReferences : public JsonReferences {
 public:
  Json Write(const Object* target) override;
  Object* Read(const Json& j, const TypeInfo* want) override;
  static PlainJsonReferences& Shared();
};

struct JsonWriteOptions {
  // Writes only the fields whose value differs from that of a new instance of the type (data files);
  // otherwise every serialized field (plain records).
  bool omitDefaults = false;
};

class JsonCodec {
 public:
  // `report` receives the problems met while reading fields ("Racer has no field 'x'"); may be empty.
  JsonCodec(JsonReferences& refs, std::function<void(const std::string&)> report = {},
            JsonWriteOptions options = {});
  ~JsonCodec();

  Json Write(const Value& v, const TypeInfo* declared);
  // Throws JsonValueError when j is not a value of the declared type.
  Value Read(const Json& j, const TypeInfo* declared);

  // The serialized fields of an instance, in field order.
  Json WriteFields(const Reflected& instance);
  // Sets the fields named in a JSON object. Unknown or unwritable fields and unreadable values are
  // reported (with `where` appended, e.g. " on 'Player'") and skipped; the other fields still load.
  void ReadFields(const Json& fields, Reflected& instance, std::string_view where = {});

  // Deep equality of values: lists element by element, records field by field, objects by identity.
  static bool SameValue(const Value& a, const Value& b);

 private:
  const Reflected* DefaultInstance(const TypeInfo* type);
  Value ReadRecord(const Json& j, const TypeInfo* declared);
  Value ReadList(const Json& j, const TypeInfo* declared);
  Value ReadTyped(const Json& j);

  JsonReferences& refs_;
  std::function<void(const std::string&)> report_;
  JsonWriteOptions options_;
  std::unordered_map<const TypeInfo*, std::unique_ptr<Reflected>> defaults_;
  size_t depth_ = 0;  // values being read inside one another
};

// A float as the JSON number of its shortest text (0.1f is written 0.1).
Json JsonFloat(float v);

}  // namespace engine
