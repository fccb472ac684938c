#pragma once
// A boxed value: what reflection reads from and writes to members, what the event bus carries and
// what bindings convert. It keeps its run-time type, as a boxed value of a managed runtime does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class TypeInfo;
class Record;
class Value;
enum class TypeKind : uint8_t;

// A set of the 32 physics / display layers.
struct LayerMask {
  uint32_t bits = 0;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t b) : bits(b) {}
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }
  friend constexpr bool operator==(const LayerMask&, const LayerMask&) = default;
};

using ValueList = std::vector<Value>;
// A shared array of values: one array object reaches every subscriber of an event. May be null.
using ValueArray = std::shared_ptr<ValueList>;

ValueArray MakeArgs(std::initializer_list<Value> values);

class Value {
 public:
  Value() = default;
  Value(bool v);
  Value(int v);
  Value(int64_t v);
  Value(float v);
  Value(double v);
  Value(std::string v);
  Value(std::string_view v);
  Value(const char* v);
  Value(const Vec2& v);
  Value(const Vec3& v);
  Value(const Vec4& v);
  Value(const Vec2i& v);
  Value(const Vec3i& v);
  Value(const Quat& v);
  Value(const Color& v);
  Value(LayerMask v);
  Value(Object* o);  // none when o is null
  template <class T>
  Value(const Ref<T>& r) : Value(static_cast<Object*>(r.get())) {}

  static Value Enum(const TypeInfo* enumType, int64_t v);
  static Value List(const TypeInfo* listType, ValueArray items);  // none when items is null
  static Value Array(ValueArray items);                           // an object[]; none when null
  static Value FromRecord(std::shared_ptr<Record> record);        // none when null

  // The value's run-time type; nullptr for none.
  const TypeInfo* type() const { return type_; }
  TypeKind kind() const;
  bool isNone() const { return type_ == nullptr; }
  // None, or a reference to an object that has been destroyed.
  bool isNull() const;

  // Typed reads; each throws ReflectError when the value holds another kind.
  bool asBool() const;
  int asInt() const;
  int64_t asLong() const;
  float asFloat() const;
  double asDouble() const;
  const std::string& asString() const;
  Vec2 asVector2() const;
  Vec3 asVector3() const;
  Vec4 asVector4() const;
  Vec2i asVector2Int() const;
  Vec3i asVector3Int() const;
  Quat asQuaternion() const;
  Color asColor() const;
  LayerMask asLayerMask() const;
  int64_t asEnum() const;
  Object* asObject() const;  // nullptr when the target is gone
  ObjectHandle objectHandle() const;
  const ValueArray& asList() const;
  const std::shared_ptr<Record>& asRecord() const;

  // A number of any numeric kind as a double (throws for other kinds).
  double asNumber() const;
  bool isNumber() const;

  // The text form: "True", "2.5", "(1.00, 2.00, 3.00)", an enum member's name, "Name (Type)".
  std::string ToString() const;

  // Same run-time type and equal content; objects, lists and records compare by identity.
  friend bool operator==(const Value& a, const Value& b);

 private:
  using Storage = std::variant<std::monostate, bool, int, int64_t, float, double, std::string, Vec2, Vec3, Vec4,
                               Vec2i, Vec3i, Quat, Color, LayerMask, ObjectHandle, ValueArray,
                               std::shared_ptr<Record>>;
  template <class T>
  const T& Get(const char* what) const;

  const TypeInfo* type_ = nullptr;
  Storage data_;
};

}  // namespace engine
