#pragma once
// Run-time type descriptions: the registry of types and their fields, properties, methods and events,
// registered next to each class by a static Bind function (see type_builder.h). Names are the
// declared class names, nested ones included ("player_data_controller::Data").

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/value.h"

namespace engine {

class Object;
class WiredEventBase;

enum class TypeKind : uint8_t {
  Void,
  Any,  // the universal base: accepts every value
  Bool,
  Int,     // 32-bit signed
  Long,    // 64-bit signed
  Float,   // 32-bit
  Double,  // 64-bit
  String,
  Vector2,
  Vector3,
  Vector4,
  Vector2Int,
  Vector3Int,
  Quaternion,
  Color,
  LayerMask,
  Enum,
  Object,     // an engine object class: scene object, component, template, data asset
  Record,     // a plain registered class or struct
  Interface,  // an abstract interface a class can implement
  List,       // a list or array of an element type
  WiredEvent, // an editor-wired event type
};

enum class Access : uint8_t { Public, Protected, Private };

// Marks carried by members and types: "Tooltip" with a text, "Header" with a text, "Range" with a
// Vector2, "Save" (the saved-game marker), "Serialized" (a non-public field the data files carry).
struct Attribute {
  std::string name;
  Value value;
};

struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;   // declared type
  const TypeInfo* owner = nullptr;  // class that declares it
  Access access = Access::Public;
  bool serialized = true;  // carried by data files, templates and copies
  bool saved = false;      // carries the saved-game marker
  bool readOnly = false;   // a constant: readable, never written
  std::vector<Attribute> attributes;

  std::function<Value(const Reflected*)> get;
  std::function<void(Reflected*, const Value&)> set;  // throws ReflectError on a value of the wrong type
  std::function<void*(Reflected*)> address;            // the member itself, for typed fast paths
  // Editor-wired event fields only: the event itself, so that listeners can be added at run time.
  std::function<WiredEventBase*(Reflected*)> wiredEvent;

  const Attribute* FindAttribute(std::string_view attr) const;
  bool HasAttribute(std::string_view attr) const { return FindAttribute(attr) != nullptr; }
  bool isPublic() const { return access == Access::Public; }
};

struct PropertyInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  const TypeInfo* owner = nullptr;
  Access access = Access::Public;
  std::function<Value(const Reflected*)> get;
  std::function<void(Reflected*, const Value&)> set;  // empty for read-only properties
};

struct ParamInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  std::optional<Value> defaultValue;  // the declared default, when the parameter has one
};

struct MethodInfo {
  std::string name;
  const TypeInfo* owner = nullptr;
  const TypeInfo* returnType = nullptr;  // the Void type for methods without a result
  std::vector<ParamInfo> params;
  Access access = Access::Public;
  // Calls the method with exactly params.size() boxed arguments of the parameter types. Throws
  // ReflectError on a wrong count or a value that is not of the parameter's type; lets a failure of
  // the method itself escape.
  std::function<Value(Reflected*, std::span<const Value>)> invoke;

  Value Invoke(Reflected* target, std::span<const Value> args) const;
  Value Invoke(Reflected* target, std::initializer_list<Value> args) const;
  std::string ParamTypeNames() const;  // "Single, Vector3"
};

// A handler of a plain callback reached by name. Its key gives it identity, so that the same
// subscription can be removed later by an equal handler.
class DynamicHandler;

struct EventInfo {
  std::string name;
  const TypeInfo* owner = nullptr;
  std::vector<const TypeInfo*> params;  // the callback's argument types
  std::function<void(Reflected*, const DynamicHandler&)> add;
  std::function<void(Reflected*, const DynamicHandler&)> remove;  // removes the last equal handler
  std::function<bool(const Reflected*)> hasSubscribers;
  std::string ParamTypeNames() const;
};

class ReflectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EnumMember {
  std::string name;
  int64_t value;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, TypeKind kind);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return name_; }            // "player_data_controller::Data"
  const std::string& shortName() const { return shortName_; }  // "Data"
  TypeKind kind() const { return kind_; }
  const TypeInfo* base() const { return base_; }
  const std::vector<const TypeInfo*>& interfaces() const { return interfaces_; }
  const TypeInfo* element() const { return element_; }  // lists
  bool isValueType() const { return valueType_; }
  bool isAbstract() const { return abstract_; }
  bool isNumeric() const;
  bool isVector() const;
  bool isEngineObject() const { return kind_ == TypeKind::Object; }
  bool isList() const { return kind_ == TypeKind::List; }

  // Same type, a base class or an implemented interface of this one; Any is a base of everything.
  bool IsA(const TypeInfo* other) const;
  // A value of `source` can be stored in a member of this type unchanged.
  bool IsAssignableFrom(const TypeInfo* source) const { return source && source->IsA(this); }
  bool IsA(std::string_view typeName) const;  // by name or short name

  // Members declared on this class, in declaration order.
  const std::vector<FieldInfo>& declaredFields() const { return fields_; }
  const std::vector<PropertyInfo>& declaredProperties() const { return properties_; }
  const std::vector<MethodInfo>& declaredMethods() const { return methods_; }
  const std::vector<EventInfo>& declaredEvents() const { return events_; }
  const std::vector<Attribute>& attributes() const { return attributes_; }

  // Members of this class and its bases: this class's own first (in declaration order), then each
  // base's, nearest base first.
  std::vector<const FieldInfo*> Fields() const;
  std::vector<const MethodInfo*> Methods() const;
  std::vector<const PropertyInfo*> Properties() const;
  std::vector<const EventInfo*> Events() const;

  // First member of that name, searching this class and then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  const PropertyInfo* FindProperty(std::string_view name) const;
  const EventInfo* FindEvent(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;  // the first overload
  std::vector<const MethodInfo*> FindMethods(std::string_view name) const;  // overloads, declaration order

  // Enumerations.
  const std::vector<EnumMember>& enumMembers() const { return enumMembers_; }
  std::optional<int64_t> EnumValue(std::string_view memberName, bool ignoreCase = false) const;
  std::string EnumName(int64_t value) const;  // the member's name, or the number when none matches

  // A new instance made without arguments: engine objects and records. nullptr when the type has no
  // factory (abstract classes, builtins).
  std::unique_ptr<Reflected> Create() const;
  bool canCreate() const { return static_cast<bool>(factory_); }
  // A copy of a record (records only); nullptr when the type cannot be copied.
  std::shared_ptr<Record> CloneRecord(const Record& source) const;
  // An all-zero value for value types, none for reference types.
  Value DefaultValue() const;
  // Casts an instance of a class that implements this interface to it (interfaces only).
  void* CastTo(Reflected* instance) const;

  // --- set-up, used by the builders ---
  void setBase(const TypeInfo* base) { base_ = base; }
  void addInterface(const TypeInfo* itf) { interfaces_.push_back(itf); }
  void setElement(const TypeInfo* element) { element_ = element; }
  void setValueType(bool on) { valueType_ = on; }
  void setAbstract(bool on) { abstract_ = on; }
  void setFactory(std::function<std::unique_ptr<Reflected>()> f) { factory_ = std::move(f); }
  void setRecordCloner(std::function<std::shared_ptr<Record>(const Record&)> f) { recordCloner_ = std::move(f); }
  void setCaster(std::function<void*(Reflected*)> f) { caster_ = std::move(f); }
  void setDefaultValue(Value v) { default_ = std::move(v); hasDefault_ = true; }
  FieldInfo& addField(FieldInfo f);
  PropertyInfo& addProperty(PropertyInfo p);
  MethodInfo& addMethod(MethodInfo m);
  EventInfo& addEvent(EventInfo e);
  void addAttribute(Attribute a) { attributes_.push_back(std::move(a)); }
  void addEnumMember(std::string memberName, int64_t value) { enumMembers_.push_back({std::move(memberName), value}); }

 private:
  std::string name_;
  std::string shortName_;
  TypeKind kind_;
  const TypeInfo* base_ = nullptr;
  std::vector<const TypeInfo*> interfaces_;
  const TypeInfo* element_ = nullptr;
  bool valueType_ = false;
  bool abstract_ = false;
  std::vector<FieldInfo> fields_;
  std::vector<PropertyInfo> properties_;
  std::vector<MethodInfo> methods_;
  std::vector<EventInfo> events_;
  std::vector<Attribute> attributes_;
  std::vector<EnumMember> enumMembers_;
  std::function<std::unique_ptr<Reflected>()> factory_;
  std::function<std::shared_ptr<Record>(const Record&)> recordCloner_;
  std::function<void*(Reflected*)> caster_;
  Value default_;
  bool hasDefault_ = false;
};

// Every registered type, by name. Types register themselves; nothing lists them by hand.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // Creates and records a type (names must be unique; a second registration returns the first).
  TypeInfo& Add(std::string name, TypeKind kind, std::type_index cppType);
  // By full name ("player_data_controller::Data"), then by short name ("Data") when only one type
  // has it.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* FindExact(std::string_view name) const;
  const TypeInfo* FindByCppType(std::type_index t) const;
  // The list type of an element type ("List<Single>"), made on first use.
  const TypeInfo* ListOf(const TypeInfo* element);
  // Every registered type, in registration order.
  const std::vector<const TypeInfo*>& All() const { return ordered_; }

 private:
  TypeRegistry() = default;
  std::vector<std::unique_ptr<TypeInfo>> owned_;
  std::vector<const TypeInfo*> ordered_;
  std::vector<std::pair<std::type_index, const TypeInfo*>> byCpp_;
};

// Built-in types.
namespace types {
const TypeInfo* Void();
const TypeInfo* Any();
const TypeInfo* Bool();
const TypeInfo* Int();
const TypeInfo* Long();
const TypeInfo* Float();
const TypeInfo* Double();
const TypeInfo* String();
const TypeInfo* Vector2();
const TypeInfo* Vector3();
const TypeInfo* Vector4();
const TypeInfo* Vector2Int();
const TypeInfo* Vector3Int();
const TypeInfo* Quaternion();
const TypeInfo* Color();
const TypeInfo* LayerMask();
const TypeInfo* ValueArray();  // "Object[]", the bus's argument array
}  // namespace types

}  // namespace engine
