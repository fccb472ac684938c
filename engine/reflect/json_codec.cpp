/*
 * Turns reflected values, and the fields of reflected instances, into JSON and back. Write and
 * WriteFields call each other for nested records, and Read does the same with ReadTyped,
 * ReadRecord, ReadList and ReadFields, so a whole tree passes through one codec and shares its
 * reference handler, depth counter and cache of default instances. References to objects go to
 * that handler; PlainJsonReferences is the one that knows assets by path and nothing else. A value
 * that cannot be read throws, lists add the item's number to the message, and ReadFields reports a
 * ReflectError for the field and goes on with the next.
 */
#include "engine/reflect/json_codec.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/assets.h"
#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/reflect/json_limits.h"
#include "engine/reflect/number_format.h"
#include "engine/reflect/value_convert.h"
#include "engine/reflect/wired_event.h"

namespace engine {
namespace {

[[noreturn]] void Fail(std::string message) { throw JsonValueError(std::move(message)); }

const char* JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    default: return "a whole number";
  }
}

// JSON has no literal for NaN or the infinities, so they are written as texts; ReadReal accepts
// the same three spellings, case included.
Json Real(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  return v;
}

double ReadReal(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  Fail(fmt::format("expected a number, not {}", JsonKindName(j)));
}

// A number for a float: out of the float's range is an error, not an infinity ("Infinity" is one).
float ReadFloat(const Json& j) {
  if (std::optional<float> f = NearestFloat(ReadReal(j))) return *f;
  Fail("the number is out of range");
}

template <class Int>
Int ReadInteger(const Json& j) {
  if (j.is_number_integer()) {
    // The library's integer test is true for unsigned numbers as well. They are read as uint64_t
    // first, since a value above the int64_t maximum would turn negative in the signed branch.
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) Fail("the number is out of range");
      return static_cast<Int>(u);
    }
    auto n = j.get<int64_t>();
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) Fail("the number is out of range");
    return static_cast<Int>(n);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::trunc(d) != d) Fail(fmt::format("expected a whole number, not {}", d));
    // The upper bound is minus the minimum because that is a power of two and exact as a double,
    // while the int64_t maximum is not. For int32_t, 2147483647.0 passes and 2147483648.0 is
    // refused.
    if (d < static_cast<double>(std::numeric_limits<Int>::min()) ||
        d >= -static_cast<double>(std::numeric_limits<Int>::min()))
      Fail("the number is out of range");
    return static_cast<Int>(d);
  }
  Fail(fmt::format("expected a whole number, not {}", JsonKindName(j)));
}

// An array of exactly n numbers (n == 0: any count from lo to hi).
void ReadFloats(const Json& j, float* out, size_t lo, size_t hi) {
  // Checked before anything is written: out must have room for hi numbers, and slots past the
  // array's size keep what the caller put there.
  if (!j.is_array() || j.size() < lo || j.size() > hi) {
    Fail(lo == hi ? fmt::format("expected an array of {} numbers", lo)
                  : fmt::format("expected an array of {} to {} numbers", lo, hi));
  }
  for (size_t i = 0; i < j.size(); ++i) out[i] = ReadFloat(j[i]);
}

void ReadInts(const Json& j, int* out, size_t n) {
  if (!j.is_array() || j.size() != n) Fail(fmt::format("expected an array of {} whole numbers", n));
  for (size_t i = 0; i < n; ++i) out[i] = ReadInteger<int32_t>(j[i]);
}

const TypeInfo* FindTypeByName(const std::string& name) {
  TypeRegistry& reg = TypeRegistry::Get();
  if (const TypeInfo* t = reg.Find(name)) return t;
  // A list type the registry does not find by name is built from its element type. For "List<X>",
  // 7 characters long, substr(5, 1) gives X; lists of lists recurse, and the length test refuses
  // an empty "List<>".
  if (name.size() > 6 && name.compare(0, 5, "List<") == 0 && name.back() == '>') {
    if (const TypeInfo* e = FindTypeByName(name.substr(5, name.size() - 6))) return reg.ListOf(e);
  }
  return nullptr;
}

// Lists of vectors, quaternions and colours are written as one flat array of numbers ([x, y, z, x, y,
// z, ...]): mesh data reads several times faster without an array per vertex.
size_t FlatWidth(const TypeInfo* element) {
  switch (element ? element->kind() : TypeKind::Void) {
    case TypeKind::Vector2:
    case TypeKind::Vector2Int: return 2;
    case TypeKind::Vector3:
    case TypeKind::Vector3Int: return 3;
    case TypeKind::Vector4:
    case TypeKind::Quaternion:
    case TypeKind::Color: return 4;
    default: return 0;
  }
}

// Builds one item from the numbers starting at `at`. ReadList has already checked that the array's
// length is a multiple of FlatWidth, which keeps at + k in range. The default case is Color, so a
// kind added to FlatWidth needs its own case here.
Value FlatItem(const Json& j, size_t at, const TypeInfo* element) {
  auto f = [&](size_t k) { return ReadFloat(j[at + k]); };
  auto i = [&](size_t k) { return ReadInteger<int32_t>(j[at + k]); };
  switch (element->kind()) {
    case TypeKind::Vector2: return Value(Vec2(f(0), f(1)));
    case TypeKind::Vector3: return Value(Vec3(f(0), f(1), f(2)));
    case TypeKind::Vector4: return Value(Vec4(f(0), f(1), f(2), f(3)));
    case TypeKind::Vector2Int: return Value(Vec2i(i(0), i(1)));
    case TypeKind::Vector3Int: return Value(Vec3i(i(0), i(1), i(2)));
    // Files keep x, y, z, w, while the constructor takes w first, hence f(3) in front.
    case TypeKind::Quaternion: return Value(Quat(f(3), f(0), f(1), f(2)));
    default: return Value(Color(f(0), f(1), f(2), f(3)));
  }
}

}  // namespace

Json JsonFloat(float v) { return Real(FloatToShortestDouble(v)); }

// ---------------------------------------------------------------------------------------------
// References without a file

Json PlainJsonReferences::Write(const Object* target) {
  // There are no file-local ids to point at here, so an asset is named by its path. Another
  // object, or an asset without a path, is written as null.
  if (auto* a = dynamic_cast<const DataAsset*>(target); a && !a->assetPath().empty()) return {{"asset", a->assetPath()}};
  if (auto* t = dynamic_cast<const Template*>(target); t && !t->assetPath().empty()) return {{"asset", t->assetPath()}};
  return nullptr;
}

Object* PlainJsonReferences::Read(const Json& j, const TypeInfo* want) {
  if (j.is_null()) return nullptr;
  if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) Fail("expected a reference {\"asset\": path}");
  World* world = World::CurrentOrNull();
  if (!world) Fail("no world is running to load assets from");
  const std::string& path = j["asset"].get_ref<const std::string&>();
  Object* o = world->assets().Load(path);
  if (!o) Fail(fmt::format("asset '{}' could not be loaded", path));
  if (want && !o->type()->IsA(want)) Fail(fmt::format("asset '{}' is a {}, not a {}", path, o->type()->name(), want->name()));
  return o;
}

PlainJsonReferences& PlainJsonReferences::Shared() {
  static PlainJsonReferences refs;
  return refs;
}

// ---------------------------------------------------------------------------------------------

JsonCodec::JsonCodec(JsonReferences& refs, std::function<void(const std::string&)> report, JsonWriteOptions options)
    : refs_(refs), report_(std::move(report)), options_(options) {}
JsonCodec::~JsonCodec() = default;

bool JsonCodec::SameValue(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.kind()) {
    case TypeKind::List: {
      const ValueArray& x = a.asList();
      const ValueArray& y = b.asList();
      if (x == y) return true;
      if (x->size() != y->size()) return false;
      for (size_t i = 0; i < x->size(); ++i)
        if (!SameValue((*x)[i], (*y)[i])) return false;
      return true;
    }
    case TypeKind::Record: {
      const Record* x = a.asRecord().get();
      const Record* y = b.asRecord().get();
      if (x == y) return true;
      // This walks the whole of Fields(), including those WriteFields skips, so records that
      // differ just in an unserialized field still count as different and get written.
      for (const FieldInfo* f : a.type()->Fields())
        if (!SameValue(f->get(x), f->get(y))) return false;
      return true;
    }
    default: return a == b;
  }
}

// Creates one fresh instance per type and keeps it in defaults_ for later comparisons. A type that
// cannot be created is remembered as null, and WriteFields then writes its fields without
// comparing them.
const Reflected* JsonCodec::DefaultInstance(const TypeInfo* type) {
  auto it = defaults_.find(type);
  if (it != defaults_.end()) return it->second.get();
  std::unique_ptr<Reflected> fresh = type->canCreate() ? type->Create() : nullptr;
  const Reflected* raw = fresh.get();
  defaults_.emplace(type, std::move(fresh));
  return raw;
}

Json JsonCodec::WriteFields(const Reflected& instance) {
  const TypeInfo* type = instance.type();
  const Reflected* def = options_.omitDefaults ? DefaultInstance(type) : nullptr;
  Json out = Json::object();
  for (const FieldInfo* f : type->Fields()) {
    if (!f->serialized || f->readOnly) continue;
    Value v = f->get(&instance);
    // Left out because a fresh instance already holds the value: with a default of 20, a 20 is
    // omitted and a 25 is written. An omitted field therefore follows later changes to the default
    // in code.
    if (def && SameValue(v, f->get(def))) continue;
    out[f->name] = Write(v, f->type);
  }
  return out;
}

Json JsonCodec::Write(const Value& v, const TypeInfo* declared) {
  // The declared type tells a reader nothing here, so the name of the actual type goes alongside.
  // The inner Write gets that actual type as declared, which keeps it from wrapping the value
  // again.
  if (declared && declared->kind() == TypeKind::Any) {
    if (v.isNone()) return nullptr;
    Json typed = Json::object();
    typed["type"] = v.type()->name();
    typed["value"] = Write(v, v.type());
    return typed;
  }
  if (v.isNone()) return nullptr;
  switch (v.kind()) {
    case TypeKind::Bool: return v.asBool();
    case TypeKind::Int: return v.asInt();
    case TypeKind::Long: return v.asLong();
    case TypeKind::Float: return JsonFloat(v.asFloat());
    case TypeKind::Double: return Real(v.asDouble());
    case TypeKind::String: return v.asString();
    case TypeKind::Vector2: {
      Vec2 x = v.asVector2();
      return Json::array({JsonFloat(x.x), JsonFloat(x.y)});
    }
    case TypeKind::Vector3: {
      Vec3 x = v.asVector3();
      return Json::array({JsonFloat(x.x), JsonFloat(x.y), JsonFloat(x.z)});
    }
    case TypeKind::Vector4: {
      Vec4 x = v.asVector4();
      return Json::array({JsonFloat(x.x), JsonFloat(x.y), JsonFloat(x.z), JsonFloat(x.w)});
    }
    case TypeKind::Vector2Int: {
      Vec2i x = v.asVector2Int();
      return Json::array({x.x, x.y});
    }
    case TypeKind::Vector3Int: {
      Vec3i x = v.asVector3Int();
      return Json::array({x.x, x.y, x.z});
    }
    case TypeKind::Quaternion: {
      Quat q = v.asQuaternion();
      return Json::array({JsonFloat(q.x), JsonFloat(q.y), JsonFloat(q.z), JsonFloat(q.w)});
    }
    case TypeKind::Color: {
      Color c = v.asColor();
      return Json::array({JsonFloat(c.r), JsonFloat(c.g), JsonFloat(c.b), JsonFloat(c.a)});
    }
    case TypeKind::LayerMask: return v.asLayerMask().bits;
    case TypeKind::Enum: {
      int64_t n = v.asEnum();
      // The first member with the value gives the name when several share it. A value without a
      // name goes out as its number, which Read accepts too.
      for (const EnumMember& m : v.type()->enumMembers())
        if (m.value == n) return m.name;
      return n;
    }
    case TypeKind::Object: return refs_.Write(v.asObject());
    case TypeKind::Record: {
      const Record& r = *v.asRecord();
      Json fields = WriteFields(r);
      // The type name is needed just when the record is not of the declared type, so that
      // ReadRecord creates the right one. The "$" in front makes ReadFields pass over the key
      // instead of reporting an unknown field.
      if (!declared || declared == r.type() || declared->kind() != TypeKind::Record) return fields;
      Json typed = Json::object();
      typed["$type"] = r.type()->name();
      for (auto& [k, x] : fields.items()) typed[k] = std::move(x);
      return typed;
    }
    case TypeKind::List: {
      const TypeInfo* element = v.type()->element();
      Json out = Json::array();
      const ValueList& items = *v.asList();
      const size_t width = FlatWidth(element);
      auto& array = out.get_ref<Json::array_t&>();
      array.reserve(items.size() * std::max<size_t>(width, 1));
      for (const Value& e : items) {
        Json item = Write(e, element);
        // Splices the item's numbers into the outer array: two Vector3 items become one array of
        // six numbers, not two arrays of three.
        if (width > 0 && item.is_array()) {
          for (Json& x : item) array.push_back(std::move(x));
        } else {
          array.push_back(std::move(item));
        }
      }
      return out;
    }
    default: return nullptr;
  }
}

Value JsonCodec::Read(const Json& j, const TypeInfo* declared) {
  if (!declared) Fail("no declared type");
  // Each nested record, list or typed value reads through here once more: bounded, so that no value
  // can exhaust the stack.
  struct Level {
    size_t& depth;
    explicit Level(size_t& d) : depth(d) { ++depth; }
    // Runs on a throw as well, so a value that fails deep down does not leave depth_ raised for
    // the fields read after it.
    ~Level() { --depth; }
  } level(depth_);
  // The current call is already counted, so exactly kMaxJsonNesting levels pass. A typed value
  // inside an Any costs two levels, one for the Any and one for the value.
  if (depth_ > kMaxJsonNesting) Fail(TooDeepMessage(kMaxJsonNesting));
  const TypeKind kind = declared->kind();
  if (j.is_null()) {
    if (declared->isValueType()) Fail(fmt::format("expected a value of {}, not null", declared->name()));
    return Value();
  }
  switch (kind) {
    case TypeKind::Any: return ReadTyped(j);
    case TypeKind::Bool:
      if (!j.is_boolean()) Fail(fmt::format("expected true or false, not {}", JsonKindName(j)));
      return Value(j.get<bool>());
    case TypeKind::Int: return Value(static_cast<int>(ReadInteger<int32_t>(j)));
    case TypeKind::Long: return Value(static_cast<int64_t>(ReadInteger<int64_t>(j)));
    case TypeKind::Float: return Value(ReadFloat(j));
    case TypeKind::Double: return Value(ReadReal(j));
    case TypeKind::String:
      if (!j.is_string()) Fail(fmt::format("expected a text, not {}", JsonKindName(j)));
      return Value(j.get_ref<const std::string&>());
    case TypeKind::Vector2: {
      Vec2 x;
      // ReadFloats writes through &x.x into the members that follow, so x and y must stay adjacent
      // floats in that order. The other vector types below rely on the same kind of layout.
      ReadFloats(j, &x.x, 2, 2);
      return Value(x);
    }
    case TypeKind::Vector3: {
      Vec3 x;
      ReadFloats(j, &x.x, 3, 3);
      return Value(x);
    }
    case TypeKind::Vector4: {
      Vec4 x;
      ReadFloats(j, &x.x, 4, 4);
      return Value(x);
    }
    case TypeKind::Vector2Int: {
      Vec2i x;
      ReadInts(j, &x.x, 2);
      return Value(x);
    }
    case TypeKind::Vector3Int: {
      Vec3i x;
      ReadInts(j, &x.x, 3);
      return Value(x);
    }
    case TypeKind::Quaternion: {
      float q[4];
      ReadFloats(j, q, 4, 4);
      return Value(Quat(q[3], q[0], q[1], q[2]));
    }
    case TypeKind::Color: {
      if (j.is_string()) {
        if (auto c = Color::ParseHtml(j.get_ref<const std::string&>())) return Value(*c);
        Fail(fmt::format("'{}' is not a colour", TextExcerpt(j.get_ref<const std::string&>())));
      }
      // Alpha starts at 1 and stays so when three numbers are given: [1, 0, 0] reads as 1, 0, 0,
      // 1. Flat lists of colours have no such shortcut and need four numbers per item.
      float c[4] = {0, 0, 0, 1};
      ReadFloats(j, c, 3, 4);
      return Value(Color(c[0], c[1], c[2], c[3]));
    }
    case TypeKind::LayerMask: {
      if (j.is_array()) {
        uint32_t bits = 0;
        for (const Json& n : j) {
          if (!n.is_string()) Fail("expected layer names");
          int layer = Layers::NameToLayer(n.get_ref<const std::string&>());
          if (layer < 0) Fail(fmt::format("'{}' is not a layer", TextExcerpt(n.get_ref<const std::string&>())));
          // A layer's number is its bit position: layers 0 and 4 give 1 | 16 = 17.
          bits |= 1u << layer;
        }
        return Value(LayerMask(bits));
      }
      // Its 32 bits, as an unsigned number or a signed one (-1: every layer); anything wider is not a mask.
      const int64_t n = ReadInteger<int64_t>(j);
      if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<uint32_t>::max())
        Fail("the number is out of range");
      return Value(LayerMask(static_cast<uint32_t>(n)));
    }
    case TypeKind::Enum: {
      if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (auto n = ParseEnum(declared, s, false)) return Value::Enum(declared, *n);
        Fail(fmt::format("'{}' is not a member of {}", TextExcerpt(s), declared->name()));
      }
      // The number need not belong to a member, which lets a nameless value written by Write be
      // read back.
      return Value::Enum(declared, ReadInteger<int64_t>(j));
    }
    case TypeKind::Object:
    case TypeKind::Interface: return Value(refs_.Read(j, declared));
    case TypeKind::Record: return ReadRecord(j, declared);
    case TypeKind::List: return ReadList(j, declared);
    case TypeKind::WiredEvent:
      return ReadList(j, TypeRegistry::Get().ListOf(PersistentListener::StaticType()));
    default: Fail(fmt::format("values of {} cannot be read", declared->name()));
  }
}

Value JsonCodec::ReadTyped(const Json& j) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string() || !j.contains("value"))
    Fail("expected a typed value {\"type\": ..., \"value\": ...}");
  const std::string& name = j["type"].get_ref<const std::string&>();
  const TypeInfo* t = FindTypeByName(name);
  if (!t || t->kind() == TypeKind::Any || t->kind() == TypeKind::Void) Fail(fmt::format("unknown type '{}'", TextExcerpt(name)));
  return Read(j["value"], t);
}

Value JsonCodec::ReadRecord(const Json& j, const TypeInfo* declared) {
  if (!j.is_object()) Fail(fmt::format("expected an object, not {}", JsonKindName(j)));
  const TypeInfo* type = declared;
  if (auto it = j.find("$type"); it != j.end()) {
    const TypeInfo* named = it->is_string() ? FindTypeByName(it->get<std::string>()) : nullptr;
    if (!named || !named->IsA(declared))
      Fail(fmt::format("'{}' is not a kind of {}", JsonExcerpt(*it), declared->name()));
    type = named;
  }
  std::unique_ptr<Reflected> made = type->Create();
  auto* record = dynamic_cast<Record*>(made.get());
  if (!record) Fail(fmt::format("{} cannot be created", type->name()));
  // Ownership moves from made to the shared pointer. The release comes after the check, so a
  // created object that is not a Record is still freed by made.
  made.release();
  std::shared_ptr<Record> owned(record);
  // A field that cannot be read is reported inside and the record is still returned, with the new
  // instance's value there. In a list, by contrast, one unreadable item fails the whole list.
  ReadFields(j, *record);
  return Value::FromRecord(std::move(owned));
}

Value JsonCodec::ReadList(const Json& j, const TypeInfo* declared) {
  if (!j.is_array()) Fail(fmt::format("expected an array, not {}", JsonKindName(j)));
  const TypeInfo* element = declared->element() ? declared->element() : types::Any();
  auto items = std::make_shared<ValueList>();
  // The first item decides the form: a number means the flat layout, while one array per item goes
  // to the general path below, as does an empty array. With three numbers per item, six numbers
  // give items starting at 0 and 3, and seven are an error.
  if (size_t n = FlatWidth(element); n > 0 && !j.empty() && j[0].is_number()) {
    if (j.size() % n != 0) Fail(fmt::format("expected a flat array of {} numbers per item", n));
    items->reserve(j.size() / n);
    for (size_t i = 0; i < j.size(); i += n) items->push_back(FlatItem(j, i, element));
    return Value::List(declared, std::move(items));
  }
  items->reserve(j.size());
  // Declared outside the try so that the handler can name the item. Nested lists add a prefix per
  // level, as in "item 2: item 0: ...".
  size_t i = 0;
  try {
    for (; i < j.size(); ++i) items->push_back(Read(j[i], element));
  } catch (const JsonValueError& e) {
    Fail(fmt::format("item {}: {}", i, e.what()));
  }
  return Value::List(declared, std::move(items));
}

// Sets the fields present in the JSON and leaves the others as instance has them. Problems go to
// report_ with `where` appended to the text; without a report function they are dropped.
void JsonCodec::ReadFields(const Json& fields, Reflected& instance, std::string_view where) {
  const TypeInfo* type = instance.type();
  auto report = [&](const std::string& text) {
    if (report_) report_(text + std::string(where));
  };
  if (!fields.is_object()) {
    report(fmt::format("{}: expected an object of fields, not {}", type->name(), JsonKindName(fields)));
    return;
  }
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& name = it.key();
    if (!name.empty() && name.front() == '$') continue;
    const FieldInfo* f = type->FindField(name);
    if (!f) {
      report(fmt::format("{} has no field '{}'", type->name(), TextExcerpt(name)));
      continue;
    }
    if (!f->serialized || f->readOnly || !f->set) {
      report(fmt::format("{}.{} is not a serialized field", type->name(), name));
      continue;
    }
    // The try surrounds a single field, so a failure does not stop the ones after it. Read
    // finishes before set is called, so a value that cannot be read leaves the field untouched.
    try {
      f->set(&instance, Read(it.value(), f->type));
    } catch (const ReflectError& e) {
      report(fmt::format("{}.{}: {}", type->name(), name, e.what()));
    }
  }
}

}  // namespace engine
