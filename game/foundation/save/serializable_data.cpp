#include "game/foundation/save/serializable_data.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/assets.h"
#include "engine/log/log.h"
#include "engine/reflect/json_limits.h"
#include "engine/reflect/number_format.h"
#include "engine/reflect/value_convert.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/save/save_attribute.h"
#include "game/foundation/save/saved_value_conversion.h"

namespace skate {
namespace {

using engine::FieldInfo;
using engine::TypeInfo;
using engine::TypeKind;
using engine::Value;
// Keeps members in the order written: the wrapper's order is part of the format.
using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";
constexpr const char* kTypeBool = "bool";
constexpr int kIndent = 4;

// The fields of an object in walk order: every instance field its own class declares, then the public
// and protected ones of its bases, nearest base first. Constants are never walked, nor the persistent
// listener lists of editor-wired events (which are not data of the game). Cached per type: the
// registry does not change once a type is defined.
const std::vector<const FieldInfo*>& WalkOrder(const TypeInfo* type) {
  static std::unordered_map<const TypeInfo*, std::vector<const FieldInfo*>> cache;
  if (auto it = cache.find(type); it != cache.end()) return it->second;
  std::vector<const FieldInfo*> out;
  auto walked = [](const FieldInfo& f) { return !f.readOnly && !(f.type && f.type->kind() == TypeKind::WiredEvent); };
  for (const FieldInfo& f : type->declaredFields())
    if (walked(f)) out.push_back(&f);
  for (const TypeInfo* base = type->base(); base; base = base->base())
    for (const FieldInfo& f : base->declaredFields())
      if (walked(f) && f.access != engine::Access::Private) out.push_back(&f);
  return cache.emplace(type, std::move(out)).first->second;
}

engine::DataAsset* AsDataAsset(const Value& v) {
  return v.kind() == TypeKind::Object ? dynamic_cast<engine::DataAsset*>(v.asObject()) : nullptr;
}

// What a walk can enter: an engine object or a record held in a value; nullptr for plain values.
engine::Reflected* Walkable(const Value& v) {
  if (v.kind() == TypeKind::Object) return v.asObject();
  if (v.kind() == TypeKind::Record) return v.asRecord().get();
  return nullptr;
}

bool DeclaredAsContainer(const FieldInfo& f) {
  return f.type && (f.type->isList() || f.type->IsA(engine::DataAsset::StaticType()));
}

std::string Dump(const OrderedJson& j, int indent) {
  // A text that is not valid UTF-8 is written with replacement characters rather than failing the save.
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

class Writer {
 public:
  explicit Writer(std::vector<SerializableData::SaveItem>& items) : items_(items) {}

  void ProcessObject(const engine::Reflected* obj, const std::string& prefix) {
    if (!obj) return;
    for (const FieldInfo* f : WalkOrder(obj->type())) {
      std::string key = prefix;
      key += '.';
      key += f->name;
      Value value = f->get(obj);
      if (value.isNull()) continue;
      if (engine::DataAsset* asset = AsDataAsset(value)) {
        ProcessObject(asset, key);
        continue;
      }
      if (value.kind() == TypeKind::List) {
        size_t k = 0;
        for (const Value& element : *value.asList()) {
          if (element.isNull()) continue;
          ProcessObject(Walkable(element), SerializableData::ElementKey(key, k++));
        }
        continue;
      }
      if (SaveAttribute::IsOn(*f)) Append(key, value);
    }
  }

 private:
  void Append(const std::string& key, const Value& value) {
    SerializableData::Wrapper w(value);
    if (w.type.empty()) {
      engine::Log::Warning(fmt::format("[SerializableData] Saved field {} is a {}, which the save cannot hold; left out.",
                                       key, value.type()->name()));
      return;
    }
    if (w.type == kTypeFloat && !std::isfinite(w.flt)) {
      const char* what = std::isnan(w.flt) ? "NaN" : (w.flt > 0 ? "Infinity" : "-Infinity");
      engine::Log::Warning(fmt::format("[SerializableData] Saved field {} holds {}, which the save cannot hold; left out.",
                                       key, what));
      return;
    }
    items_.emplace_back(key, w.ToJson());
  }

  std::vector<SerializableData::SaveItem>& items_;
};

}  // namespace

// The reader walk in two steps: Plan converts the stored value of every marked field it reaches (and
// throws at the first that cannot be read or converted, before anything is assigned); Commit then
// assigns them all, so a document that cannot be applied leaves the game's state untouched.
class SaveReader {
 public:
  explicit SaveReader(const SerializableData& data) : items_(data.items), parsed_(data.parsed_) {
    const auto& items = data.items;
    index_.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) index_.try_emplace(items[i].key, i);  // the first item of a key wins
  }

  void Plan(engine::Reflected* obj, const std::string& prefix) {
    if (!obj) return;
    for (const FieldInfo* f : WalkOrder(obj->type())) {
      std::string key = prefix;
      key += '.';
      key += f->name;
      // A marked list or data-asset field has no item of its own (the writer walks into it), so it is
      // walked here as well; otherwise its elements' saved values would never come back.
      if (SaveAttribute::IsOn(*f) && !DeclaredAsContainer(*f)) {
        PlanRestore(obj, *f, key);
        continue;
      }
      Value value = f->get(obj);
      if (value.isNull()) continue;
      if (engine::DataAsset* asset = AsDataAsset(value)) {
        Plan(asset, key);
      } else if (value.kind() == TypeKind::List) {
        // Numbered as the writer numbers them: the k-th present element, gaps not counted, so a
        // list saved with a gap restores each element from its own items.
        bool copiedRecords = false;
        size_t k = 0;
        for (const Value& element : *value.asList()) {
          if (element.isNull()) continue;
          copiedRecords |= element.kind() == TypeKind::Record;
          Plan(Walkable(element), SerializableData::ElementKey(key, k++));
        }
        // The list read from the field holds copies of the records the field keeps by value: the
        // restored copies go back into the field, after their own fields are assigned.
        if (copiedRecords) assignments_.push_back({obj, f, std::move(value)});
      }
    }
  }

  void Commit() {
    for (const Assignment& a : assignments_) a.field->set(a.target, a.value);
  }

 private:
  struct Assignment {
    engine::Reflected* target;
    const FieldInfo* field;
    Value value;  // already of the field's type; for a list of records, it also keeps the copies alive
  };

  void PlanRestore(engine::Reflected* obj, const FieldInfo& f, const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    const size_t i = it->second;
    const bool cached = i < parsed_.size() && parsed_[i].wrapper && parsed_[i].text == items_[i].value;
    Value stored;
    try {
      stored = cached ? parsed_[i].wrapper->GetValue() : SerializableData::Wrapper::FromJson(items_[i].value).GetValue();
    } catch (const SaveFormatError& e) {
      throw SaveFormatError(fmt::format("{} (item {}, key {})", e.what(), i, engine::TextExcerpt(key, 200)));
    }
    if (stored.isNone()) return;  // a wrapper of no known type restores as no value
    assignments_.push_back({obj, &f, ConvertSavedValue(stored, f.type)});
  }

  const std::vector<SerializableData::SaveItem>& items_;
  const std::vector<SerializableData::ParsedValue>& parsed_;
  std::unordered_map<std::string_view, size_t> index_;
  std::vector<Assignment> assignments_;
};

namespace {

[[noreturn]] void BadShape(const std::string& what) { throw SaveFormatError("Not a saved game: " + what); }

int ReadInteger(const Json& j, const char* member) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      BadShape(fmt::format("wrapper member \"{}\" is out of range", member));
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  } else {
    BadShape(fmt::format("wrapper member \"{}\" is not a number", member));
  }
  BadShape(fmt::format("wrapper member \"{}\" is not a 32-bit integer", member));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wrapper

SerializableData::Wrapper::Wrapper(const Value& val) {
  const TypeInfo* t = val.type();
  if (t == engine::types::Int()) {
    type = kTypeInt;
    integer = val.asInt();
  } else if (t == engine::types::Float()) {
    type = kTypeFloat;
    flt = val.asFloat();
  } else if (t == engine::types::String()) {
    type = kTypeString;
    str = val.asString();
  } else if (t == engine::types::Bool()) {
    type = kTypeBool;
    boolean = val.asBool();
  }
}

Value SerializableData::Wrapper::GetValue() const {
  if (type == kTypeInt) return Value(integer);
  if (type == kTypeFloat) return Value(flt);
  if (type == kTypeString) return Value(str);
  if (type == kTypeBool) return Value(boolean);
  return Value();
}

std::string SerializableData::Wrapper::ToJson() const {
  OrderedJson j;
  j["type"] = type;
  j["str"] = str;
  j["integer"] = integer;
  // Written as the float's own shortest text ("0.1", not "0.10000000149011612"), so the document
  // reads as the value the player had.
  j["flt"] = engine::FloatToShortestDouble(flt);
  j["boolean"] = boolean;
  return Dump(j, -1);
}

SerializableData::Wrapper SerializableData::Wrapper::FromJson(std::string_view json) {
  if (engine::JsonNestsDeeperThan(json, engine::kMaxJsonNesting)) BadShape("a value's " + engine::TooDeepMessage(engine::kMaxJsonNesting));
  Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded()) BadShape("a value is not valid JSON");
  if (!j.is_object()) BadShape("a value is not a JSON object");
  Wrapper w;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& name = it.key();
    const Json& m = it.value();
    if (name == "type" || name == "str") {
      if (!m.is_string()) BadShape(fmt::format("wrapper member \"{}\" is not a string", name));
      (name == "type" ? w.type : w.str) = m.get<std::string>();
    } else if (name == "integer") {
      w.integer = ReadInteger(m, "integer");
    } else if (name == "flt") {
      if (!m.is_number()) BadShape("wrapper member \"flt\" is not a number");
      std::optional<float> f = engine::NearestFloat(m.get<double>());
      if (!f) BadShape("wrapper member \"flt\" is out of range");
      w.flt = *f;
    } else if (name == "boolean") {
      if (!m.is_boolean()) BadShape("wrapper member \"boolean\" is not true or false");
      w.boolean = m.get<bool>();
    }
  }
  return w;
}

// ---------------------------------------------------------------------------------------------
// Document

SerializableData::SerializableData(const engine::Reflected& root) {
  Writer(items).ProcessObject(&root, "root");
}

std::string SerializableData::ElementKey(const std::string& listKey, size_t index) {
  return fmt::format("{}[{}]", listKey, index);
}

std::string SerializableData::ToJson(bool pretty) const {
  OrderedJson list = OrderedJson::array();
  list.get_ref<OrderedJson::array_t&>().reserve(items.size());
  for (const SaveItem& item : items) {
    OrderedJson e;
    e["key"] = item.key;
    e["value"] = item.value;
    list.push_back(std::move(e));
  }
  OrderedJson doc;
  doc["items"] = std::move(list);
  return Dump(doc, pretty ? kIndent : -1);
}

SerializableData SerializableData::FromJson(std::string_view json) {
  if (engine::JsonNestsDeeperThan(json, engine::kMaxJsonNesting)) BadShape(engine::TooDeepMessage(engine::kMaxJsonNesting));
  Json doc;
  try {
    doc = Json::parse(json);
  } catch (const Json::exception& e) {
    // Text that is not JSON, and also a number no double can hold (2e333).
    throw SaveFormatError(std::string("Not a saved game: ") + e.what());
  }
  if (!doc.is_object()) BadShape("the document is not a JSON object");
  auto found = doc.find("items");
  if (found == doc.end()) BadShape("the document has no \"items\"");
  if (!found->is_array()) BadShape("\"items\" is not an array");
  SerializableData out;
  out.items.reserve(found->size());
  out.parsed_.reserve(found->size());
  size_t i = 0;
  for (const Json& e : *found) {
    auto key = e.is_object() ? e.find("key") : e.end();
    auto value = e.is_object() ? e.find("value") : e.end();
    if (!e.is_object() || key == e.end() || value == e.end() || !key->is_string() || !value->is_string())
      BadShape(fmt::format("item {} is not an object with the strings \"key\" and \"value\"", i));
    out.items.emplace_back(key->get<std::string>(), value->get<std::string>());
    // A value is read when a marked field asks for it; one that no field asks for may hold anything
    // (an item of a newer build, say), so a bad one here is no reason to refuse the document.
    ParsedValue parsed{out.items.back().value, std::nullopt};
    try {
      parsed.wrapper = Wrapper::FromJson(parsed.text);
    } catch (const SaveFormatError&) {
    }
    out.parsed_.push_back(std::move(parsed));
    ++i;
  }
  return out;
}

bool SerializableData::IsReadable(std::string_view json) {
  try {
    FromJson(json);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SerializableData::ApplyToDataCenter(engine::Reflected& obj, const std::string& prefix) const {
  SaveReader reader(*this);
  reader.Plan(&obj, prefix);
  reader.Commit();
}

void SerializableData::CheckApplicable(engine::Reflected& obj, const std::string& prefix) const {
  SaveReader(*this).Plan(&obj, prefix);
}

// ---------------------------------------------------------------------------------------------
// Registration

void SerializableData::SaveItem::Bind(engine::TypeBuilder<SaveItem>& t) {
  t.Field("key", &SaveItem::key);
  t.Field("value", &SaveItem::value);
}

void SerializableData::Bind(engine::TypeBuilder<SerializableData>& t) { t.Field("items", &SerializableData::items); }

SKATE_REGISTER_TYPE(SerializableData)
SKATE_REGISTER_TYPE_NAMED(SerializableData::SaveItem, "SerializableData::SaveItem")

}  // namespace skate
