#pragma once
// The saved game as a document: a flat list of (key, value) items, one per saved field reached from a
// root object. Keys are paths: "root" + "." + field name, through data assets ("root.current_board.x")
// and list elements ("root.boards[0].isUnlocked"). Each value is the compact JSON of one Wrapper.
//
// The document's JSON, which a save of any build must keep so that another build reads it:
//   { "items": [ { "key": "root.coin",
//                  "value": "{\"type\":\"int\",\"str\":\"\",\"integer\":250,\"flt\":0.0,\"boolean\":false}" } ] }
// pretty-printed with four spaces; the wrapper's members always in that order.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

// Text that is not a document (or a wrapper) of the saved game's shape.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SerializableData : public engine::Record {
  SKATE_TYPE(SerializableData, engine::Record)

 public:
  struct SaveItem : engine::Record {
    SKATE_TYPE(SaveItem, engine::Record)
   public:
    SaveItem() = default;
    SaveItem(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    std::string key;
    std::string value;  // the compact JSON text of one Wrapper
    static void Bind(engine::TypeBuilder<SaveItem>& t);
  };

  // One typed value. Only the member named by `type` carries it; the others keep their defaults.
  // (A plain struct, not a registered record: its member `type` is part of the format.)
  struct Wrapper {
    Wrapper() = default;
    // By the value's exact run-time type: Int32 -> "int", Single -> "float", String -> "string",
    // Boolean -> "bool"; anything else (none included) leaves every member at its default.
    explicit Wrapper(const engine::Value& val);

    std::string type;  // "int", "float", "string", "bool"
    std::string str;
    int integer = 0;
    float flt = 0.0f;
    bool boolean = false;

    // The value `type` names, or none for any other `type`.
    engine::Value GetValue() const;
    std::string ToJson() const;
    // Any valid JSON object of the wrapper's shape: members in any order, missing ones at their
    // defaults, unknown ones ignored. Throws SaveFormatError, also for numbers out of their member's
    // range and for text nested deeper than engine::kMaxJsonNesting.
    static Wrapper FromJson(std::string_view json);
  };

  SerializableData() = default;
  // The document of `root`: every marked field reached from it, under the prefix "root".
  explicit SerializableData(const engine::Reflected& root);

  std::vector<SaveItem> items;

  // Pretty-printed (the stored form) or compact.
  std::string ToJson(bool pretty = true) const;
  // Parses a document: an object whose "items" are objects with the strings "key" and "value". The
  // values are read as wrappers when a marked field asks for them (ApplyToDataCenter), so an item no
  // field reads may hold anything. Throws SaveFormatError, also for text nested deeper than
  // engine::kMaxJsonNesting and for numbers no double can hold.
  static SerializableData FromJson(std::string_view json);
  // True when `json` parses as a document (no log, no throw).
  static bool IsReadable(std::string_view json);

  // The reader walk: writes the stored values into the marked fields of `obj` and of the data assets
  // and list elements it reaches, keys under `prefix`. List elements are numbered as the writer numbers
  // them (present elements only); a marked list or data-asset field is walked into, as the writer does.
  // Items without a matching field are ignored, whatever they hold, and fields without an item keep
  // their values. All or nothing: every value is read and converted first, and a wrapper that cannot
  // be read (SaveFormatError) or a value that cannot be converted (engine::ReflectError) throws before
  // any field changes.
  void ApplyToDataCenter(engine::Reflected& obj, const std::string& prefix) const;
  // The same checks without assigning anything: throws what ApplyToDataCenter would.
  void CheckApplicable(engine::Reflected& obj, const std::string& prefix) const;

  static void Bind(engine::TypeBuilder<SerializableData>& t);

  // The key of a list element: list key + "[" + index + "]".
  static std::string ElementKey(const std::string& listKey, size_t index);

 private:
  // The wrappers FromJson has already parsed, with the text each came from: the reader takes one
  // when its item still holds that text, instead of parsing it a second time. None for a value that
  // is not a wrapper (the reader reports it if a field asks for it).
  struct ParsedValue {
    std::string text;
    std::optional<Wrapper> wrapper;
  };
  std::vector<ParsedValue> parsed_;
  friend class SaveReader;
};

}  // namespace skate
