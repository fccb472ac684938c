/*
 * Implements the boxed value as a pair: a pointer to the run-time type and a variant holding the
 * content. Constructors and factories set both together, and the readers depend on that agreement,
 * some checking the variant and others switching on the type's kind. A null type pointer means
 * none, which is what the factories return for null input. Engine objects are held through
 * handles, so a value can outlive its target and then reads as null.
 */
#include "engine/reflect/value.h"

#include <fmt/format.h>

#include "engine/reflect/type_info.h"

namespace engine {

// An empty list gives an empty array, not a null one.
ValueArray MakeArgs(std::initializer_list<Value> values) { return std::make_shared<ValueList>(values); }

Value::Value(bool v) : type_(types::Bool()), data_(v) {}
Value::Value(int v) : type_(types::Int()), data_(v) {}
Value::Value(int64_t v) : type_(types::Long()), data_(v) {}
Value::Value(float v) : type_(types::Float()), data_(v) {}
Value::Value(double v) : type_(types::Double()), data_(v) {}
Value::Value(std::string v) : type_(types::String()), data_(std::move(v)) {}
Value::Value(std::string_view v) : type_(types::String()), data_(std::string(v)) {}
// Without this overload a string literal would convert to bool, since pointer to bool is a
// built-in conversion and beats the string classes. A null pointer becomes the empty string.
Value::Value(const char* v) : type_(types::String()), data_(std::string(v ? v : "")) {}
Value::Value(const Vec2& v) : type_(types::Vector2()), data_(v) {}
Value::Value(const Vec3& v) : type_(types::Vector3()), data_(v) {}
Value::Value(const Vec4& v) : type_(types::Vector4()), data_(v) {}
Value::Value(const Vec2i& v) : type_(types::Vector2Int()), data_(v) {}
Value::Value(const Vec3i& v) : type_(types::Vector3Int()), data_(v) {}
Value::Value(const Quat& v) : type_(types::Quaternion()), data_(v) {}
Value::Value(const Color& v) : type_(types::Color()), data_(v) {}
Value::Value(LayerMask v) : type_(types::LayerMask()), data_(v) {}
Value::Value(Object* o) {
  if (o) {
    // The object's own run-time type is recorded, not the static type of the pointer passed in.
    type_ = o->type();
    data_ = o->handle();
  }
}

Value Value::Enum(const TypeInfo* enumType, int64_t v) {
  Value out;
  out.type_ = enumType;
  // Stored in the same alternative as an Int64; the type pointer alone tells the two apart.
  out.data_ = v;
  return out;
}

Value Value::List(const TypeInfo* listType, ValueArray items) {
  Value out;
  if (!items) return out;
  out.type_ = listType;
  // The array is shared, not cloned: copies of this value see changes made to its elements.
  out.data_ = std::move(items);
  return out;
}

Value Value::Array(ValueArray items) { return List(types::ValueArray(), std::move(items)); }

Value Value::FromRecord(std::shared_ptr<Record> record) {
  Value out;
  if (!record) return out;
  // The type has to be read before the move below, which leaves the pointer empty.
  out.type_ = record->type();
  out.data_ = std::move(record);
  return out;
}

TypeKind Value::kind() const { return type_ ? type_->kind() : TypeKind::Void; }

bool Value::isNull() const {
  if (!type_) return true;
  // A value whose object is gone keeps its type, so isNone() is false while isNull() is true.
  if (auto* h = std::get_if<ObjectHandle>(&data_)) return h->Get() == nullptr;
  return false;
}

template <class T>
const T& Value::Get(const char* what) const {
  // Tests the stored alternative, not the type, so asLong() on an enumeration value succeeds and
  // returns its number.
  if (const T* p = std::get_if<T>(&data_)) return *p;
  throw ReflectError(fmt::format("Value of type {} is not a {}", type_ ? type_->name() : "null", what));
}

bool Value::asBool() const { return Get<bool>("Boolean"); }
int Value::asInt() const { return Get<int>("Int32"); }
int64_t Value::asLong() const { return Get<int64_t>("Int64"); }
float Value::asFloat() const { return Get<float>("Single"); }
double Value::asDouble() const { return Get<double>("Double"); }
// The reference points into this value and is valid until the value is changed or destroyed.
const std::string& Value::asString() const { return Get<std::string>("String"); }
Vec2 Value::asVector2() const { return Get<Vec2>("Vector2"); }
Vec3 Value::asVector3() const { return Get<Vec3>("Vector3"); }
Vec4 Value::asVector4() const { return Get<Vec4>("Vector4"); }
Vec2i Value::asVector2Int() const { return Get<Vec2i>("Vector2Int"); }
Vec3i Value::asVector3Int() const { return Get<Vec3i>("Vector3Int"); }
Quat Value::asQuaternion() const { return Get<Quat>("Quaternion"); }
Color Value::asColor() const { return Get<Color>("Color"); }
LayerMask Value::asLayerMask() const { return Get<LayerMask>("LayerMask"); }
int64_t Value::asEnum() const {
  // The kind is checked first because an Int64 would otherwise pass as an enumeration.
  if (kind() != TypeKind::Enum) throw ReflectError("Value is not an enumeration");
  return std::get<int64_t>(data_);
}
Object* Value::asObject() const {
  // None reads as a null object, whereas asList() and asRecord() throw for it.
  if (isNone()) return nullptr;
  return Get<ObjectHandle>("engine object").Get();
}
ObjectHandle Value::objectHandle() const {
  if (isNone()) return {};
  return Get<ObjectHandle>("engine object");
}
const ValueArray& Value::asList() const { return Get<ValueArray>("list"); }
const std::shared_ptr<Record>& Value::asRecord() const { return Get<std::shared_ptr<Record>>("record"); }

// Enumerations do not count as numbers, although they are stored as integers.
bool Value::isNumber() const {
  switch (kind()) {
    case TypeKind::Int:
    case TypeKind::Long:
    case TypeKind::Float:
    case TypeKind::Double: return true;
    default: return false;
  }
}

double Value::asNumber() const {
  switch (kind()) {
    case TypeKind::Int: return std::get<int>(data_);
    // Beyond 2^53 a double cannot hold every integer: 9007199254740993 becomes 9007199254740992.
    case TypeKind::Long: return static_cast<double>(std::get<int64_t>(data_));
    case TypeKind::Float: return std::get<float>(data_);
    case TypeKind::Double: return std::get<double>(data_);
    default: throw ReflectError(fmt::format("Value of type {} is not a number", type_ ? type_->name() : "null"));
  }
}

std::string Value::ToString() const {
  switch (kind()) {
    // None gives empty text, while a destroyed object further down gives "null".
    case TypeKind::Void: return "";
    case TypeKind::Bool: return asBool() ? "True" : "False";
    case TypeKind::Int: return std::to_string(asInt());
    case TypeKind::Long: return std::to_string(asLong());
    case TypeKind::Float: return math::FormatFloat(asFloat());
    case TypeKind::Double: return math::FormatDouble(asDouble());
    case TypeKind::String: return asString();
    case TypeKind::Vector2: return math::ToString(asVector2());
    case TypeKind::Vector3: return math::ToString(asVector3());
    case TypeKind::Vector4: return math::ToString(asVector4());
    case TypeKind::Vector2Int: return math::ToString(asVector2Int());
    case TypeKind::Vector3Int: return math::ToString(asVector3Int());
    case TypeKind::Quaternion: return math::ToString(asQuaternion());
    case TypeKind::Color: return asColor().ToString();
    // The mask is written as a decimal number: layer 3 alone prints "8".
    case TypeKind::LayerMask: return std::to_string(asLayerMask().bits);
    case TypeKind::Enum: return type_->EnumName(asEnum());
    case TypeKind::Object: {
      Object* o = asObject();
      return o ? o->ToString() : "null";
    }
    case TypeKind::List: return type_->name();
    default: return type_->name();
  }
}

bool operator==(const Value& a, const Value& b) {
  // Types are compared by pointer and nothing is converted, so an Int32 1 and an Int64 1 differ.
  if (a.type_ != b.type_) return false;
  // Objects compare by live target, so two references of one type whose targets are both gone are
  // equal.
  if (a.kind() == TypeKind::Object) return a.asObject() == b.asObject();
  // Two nones are equal here, and a floating not-a-number differs even from itself.
  return a.data_ == b.data_;
}

}  // namespace engine
