/*
 * Answers questions about registered types and keeps the registry that owns them. Look-ups of
 * members start at the type itself and follow the base links, so a derived class's member hides a
 * base's of the same name. The registry finds types by name or C++ type with linear scans, and
 * hands out pointers that stay valid as more types are added. Built-in and list types are
 * registered on first request. The registry takes no lock, so adding types must not overlap with
 * look-ups on another thread.
 */
#include "engine/reflect/type_info.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/text_scan.h"

namespace engine {

// When an attribute was added twice under one name, the first is returned.
const Attribute* FieldInfo::FindAttribute(std::string_view attr) const {
  for (const auto& a : attributes)
    if (a.name == attr) return &a;
  return nullptr;
}

// Forwards as is: the target is not checked here, and the argument count is checked inside
// `invoke`.
Value MethodInfo::Invoke(Reflected* target, std::span<const Value> args) const { return invoke(target, args); }
Value MethodInfo::Invoke(Reflected* target, std::initializer_list<Value> args) const {
  // The span only views the caller's list, which lives until the call returns.
  return invoke(target, std::span<const Value>(args.begin(), args.size()));
}

namespace {
std::string JoinTypeNames(const std::vector<const TypeInfo*>& ts) {
  std::string out;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i) out += ", ";
    // A null type is shown as "?" so that the text keeps its place in the list.
    out += ts[i] ? ts[i]->shortName() : "?";
  }
  return out;
}
}  // namespace

std::string MethodInfo::ParamTypeNames() const {
  std::vector<const TypeInfo*> ts;
  for (const auto& p : params) ts.push_back(p.type);
  return JoinTypeNames(ts);
}

std::string EventInfo::ParamTypeNames() const { return JoinTypeNames(params); }

// The short name is what follows the last "::", so "player_data_controller::Data" gives "Data". A
// name without "::" is its own short name.
TypeInfo::TypeInfo(std::string name, TypeKind kind) : name_(std::move(name)), kind_(kind) {
  auto pos = name_.rfind("::");
  shortName_ = pos == std::string::npos ? name_ : name_.substr(pos + 2);
}

// Enums and booleans do not count as numeric, though they too hold whole values.
bool TypeInfo::isNumeric() const {
  return kind_ == TypeKind::Int || kind_ == TypeKind::Long || kind_ == TypeKind::Float || kind_ == TypeKind::Double;
}

// Quaternion and Color have components as well but are left out, so callers must handle them
// separately.
bool TypeInfo::isVector() const {
  return kind_ == TypeKind::Vector2 || kind_ == TypeKind::Vector3 || kind_ == TypeKind::Vector4 ||
         kind_ == TypeKind::Vector2Int || kind_ == TypeKind::Vector3Int;
}

// Types are compared by address, which works because the registry holds each description once and
// never moves it. Each level of the base chain also checks its interfaces, recursively, so an
// interface inherited by a base or by another interface counts too.
bool TypeInfo::IsA(const TypeInfo* other) const {
  if (!other) return false;
  // Any is recognised by its kind, so no type needs a base link to it.
  if (other->kind_ == TypeKind::Any) return true;
  for (const TypeInfo* t = this; t; t = t->base_) {
    if (t == other) return true;
    for (const TypeInfo* itf : t->interfaces_)
      if (itf == other || itf->IsA(other)) return true;
  }
  return false;
}

// Matches the full or the short name at each level, so "Data" fits every class whose name ends in
// "::Data". Unlike the pointer form, it has no shortcut for Any.
bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    if (t->name_ == typeName || t->shortName_ == typeName) return true;
    for (const TypeInfo* itf : t->interfaces_)
      if (itf->IsA(typeName)) return true;
  }
  return false;
}

// The pointers lead into the types' own vectors, so adding a field to one of those types later may
// leave them dangling. A name declared in both a class and its base appears twice, the derived one
// first.
std::vector<const FieldInfo*> TypeInfo::Fields() const {
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_) out.push_back(&f);
  return out;
}
std::vector<const MethodInfo*> TypeInfo::Methods() const {
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& m : t->methods_) out.push_back(&m);
  return out;
}
std::vector<const PropertyInfo*> TypeInfo::Properties() const {
  std::vector<const PropertyInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& p : t->properties_) out.push_back(&p);
  return out;
}
std::vector<const EventInfo*> TypeInfo::Events() const {
  std::vector<const EventInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& e : t->events_) out.push_back(&e);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f.name == n) return &f;
  return nullptr;
}
const PropertyInfo* TypeInfo::FindProperty(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& p : t->properties_)
      if (p.name == n) return &p;
  return nullptr;
}
const EventInfo* TypeInfo::FindEvent(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& e : t->events_)
      if (e.name == n) return &e;
  return nullptr;
}
// Parameter types are not considered. Where a name is overloaded, use FindMethods and choose by
// the parameters.
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& m : t->methods_)
      if (m.name == n) return &m;
  return nullptr;
}
// Overloads from the bases follow the class's own, so an overridden method registered in both
// classes is listed twice.
std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view n) const {
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& m : t->methods_)
      if (m.name == n) out.push_back(&m);
  return out;
}

// Only names are matched: the text "2" is not read as a number. Ignoring case covers ASCII letters
// only.
std::optional<int64_t> TypeInfo::EnumValue(std::string_view memberName, bool ignoreCase) const {
  for (const auto& m : enumMembers_)
    if (ignoreCase ? EqualsIgnoreCase(m.name, memberName) : m.name == memberName) return m.value;
  return std::nullopt;
}

// When several members share a value, the one registered first gives the name. A value of 7 that
// no member has gives "7".
std::string TypeInfo::EnumName(int64_t value) const {
  for (const auto& m : enumMembers_)
    if (m.value == value) return m.name;
  return std::to_string(value);
}

std::unique_ptr<Reflected> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

// The source must be an instance of this very type, because the cloner installed by DefineType
// casts it without checking.
std::shared_ptr<Record> TypeInfo::CloneRecord(const Record& source) const {
  return recordCloner_ ? recordCloner_(source) : nullptr;
}

Value TypeInfo::DefaultValue() const {
  // A default set explicitly wins over those derived from the kind.
  if (hasDefault_) return default_;
  if (kind_ == TypeKind::Enum) return Value::Enum(this, enumMembers_.empty() ? 0 : 0);
  // Each call builds a new instance. Records are held through a shared pointer, so one kept
  // default would be shared by all who received it.
  if (kind_ == TypeKind::Record && valueType_ && factory_) {
    std::unique_ptr<Reflected> r = factory_();
    // The cast relies on the kind: only classes derived from Record have TypeKind::Record here.
    // Ownership passes from the unique to the shared pointer.
    return Value::FromRecord(std::shared_ptr<Record>(static_cast<Record*>(r.release())));
  }
  return Value();
}

// A type without a caster, which is any type but an interface, gives nullptr, and so does a null
// instance.
void* TypeInfo::CastTo(Reflected* instance) const { return caster_ && instance ? caster_(instance) : nullptr; }

// Sets the owner here, so builders need not. The returned reference is valid only until the next
// addField, which may move the vector's elements.
FieldInfo& TypeInfo::addField(FieldInfo f) {
  f.owner = this;
  fields_.push_back(std::move(f));
  return fields_.back();
}
PropertyInfo& TypeInfo::addProperty(PropertyInfo p) {
  p.owner = this;
  properties_.push_back(std::move(p));
  return properties_.back();
}
MethodInfo& TypeInfo::addMethod(MethodInfo m) {
  m.owner = this;
  methods_.push_back(std::move(m));
  return methods_.back();
}
EventInfo& TypeInfo::addEvent(EventInfo e) {
  e.owner = this;
  events_.push_back(std::move(e));
  return events_.back();
}

TypeRegistry& TypeRegistry::Get() {
  // Built on the first call, so types may register during static initialisation in whatever order
  // their files are initialised.
  static TypeRegistry registry;
  return registry;
}

// Returns the existing description when the same C++ type registers again under the same name,
// which makes repeated registration harmless. Otherwise it makes a new one, also when another
// class already holds the name.
TypeInfo& TypeRegistry::Add(std::string name, TypeKind kind, std::type_index cppType) {
  bool clash = false;
  if (const TypeInfo* existing = FindExact(name)) {
    for (const auto& [cpp, t] : byCpp_)
      if (t == existing && cpp == cppType) return const_cast<TypeInfo&>(*existing);
    // Internal families (lists, event types) share one tag type: the name alone identifies them.
    if (existing->kind() == TypeKind::List || existing->kind() == TypeKind::WiredEvent)
      return const_cast<TypeInfo&>(*existing);
    clash = true;
  }
  // Each description is allocated on its own, so pointers to it survive the growth of owned_.
  owned_.push_back(std::make_unique<TypeInfo>(std::move(name), kind));
  TypeInfo* t = owned_.back().get();
  // Done for a clashing class too, so that FindByCppType still leads to its own description.
  byCpp_.emplace_back(cppType, t);
  if (clash) {
    // The second class keeps a description of its own (so it is still made as itself), but look-ups by
    // name keep finding the first; data files and bindings naming it would reach the wrong class.
    Log::Error(fmt::format("[Reflect] Two classes are registered under the type name '{}'; look-ups by name "
                           "find the first one",
                           t->name()));
    // Returning before the type joins ordered_ keeps it out of Find, FindExact and All.
    return *t;
  }
  ordered_.push_back(t);
  return *t;
}

const TypeInfo* TypeRegistry::FindExact(std::string_view name) const {
  for (const TypeInfo* t : ordered_)
    if (t->name() == name) return t;
  return nullptr;
}

// A full name takes precedence over a short one. With "a::Data" and "b::Data" registered, "Data"
// gives nullptr rather than an arbitrary choice, so the scan has to go on after the first hit.
const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  if (const TypeInfo* t = FindExact(name)) return t;
  const TypeInfo* found = nullptr;
  for (const TypeInfo* t : ordered_)
    if (t->shortName() == name) {
      if (found) return nullptr;  // ambiguous short name
      found = t;
    }
  return found;
}

const TypeInfo* TypeRegistry::FindByCppType(std::type_index t) const {
  for (const auto& [k, v] : byCpp_)
    if (k == t) return v;
  return nullptr;
}

namespace {
struct ListTag {};
}  // namespace

// A null element stands for Any, whose name is also "Object", so both give the same "List<Object>"
// type. The element's full name is used to keep lists of equally short-named classes apart.
const TypeInfo* TypeRegistry::ListOf(const TypeInfo* element) {
  std::string n = fmt::format("List<{}>", element ? element->name() : "Object");
  if (const TypeInfo* t = FindExact(n)) return t;
  // All types made here share ListTag as their C++ type, so they can be told apart by name only.
  TypeInfo& t = Add(n, TypeKind::List, typeid(ListTag));
  t.setElement(element ? element : types::Any());
  return &t;
}

namespace types {
namespace {
// Two steps, so that a builtin's default value (itself a value of the type) can be made.
template <class Make>
const TypeInfo* Builtin(TypeInfo*& slot, const char* name, TypeKind kind, bool valueType, std::type_index cpp,
                        Make makeDefault) {
  // The slot is set before makeDefault runs, so a nested request for the same type returns at once
  // instead of registering again.
  if (!slot) {
    slot = &TypeRegistry::Get().Add(name, kind, cpp);
    slot->setValueType(valueType);
    slot->setDefaultValue(makeDefault());
  }
  return slot;
}
}  // namespace

// Each use defines a function with a slot of its own. An empty last argument expands to Value(),
// giving that type an explicit empty default.
#define SKATE_BUILTIN(Fn, Name, Kind, IsValue, Cpp, Default)                                    \
  const TypeInfo* Fn() {                                                                         \
    static TypeInfo* slot = nullptr;                                                             \
    return Builtin(slot, Name, TypeKind::Kind, IsValue, typeid(Cpp), [] { return Value(Default); }); \
  }
// Builtins are named after the value they hold, as the log texts show them.
SKATE_BUILTIN(Void, "Void", Void, false, void, )
SKATE_BUILTIN(Any, "Object", Any, false, Value, )
SKATE_BUILTIN(Bool, "Boolean", Bool, true, bool, false)
SKATE_BUILTIN(Int, "Int32", Int, true, int, 0)
SKATE_BUILTIN(Long, "Int64", Long, true, int64_t, int64_t{0})
SKATE_BUILTIN(Float, "Single", Float, true, float, 0.0f)
SKATE_BUILTIN(Double, "Double", Double, true, double, 0.0)
SKATE_BUILTIN(String, "String", String, false, std::string, )
SKATE_BUILTIN(Vector2, "Vector2", Vector2, true, Vec2, Vec2(0))
SKATE_BUILTIN(Vector3, "Vector3", Vector3, true, Vec3, Vec3(0))
SKATE_BUILTIN(Vector4, "Vector4", Vector4, true, Vec4, Vec4(0))
SKATE_BUILTIN(Vector2Int, "Vector2Int", Vector2Int, true, Vec2i, Vec2i(0))
SKATE_BUILTIN(Vector3Int, "Vector3Int", Vector3Int, true, Vec3i, Vec3i(0))
// The all-zero quaternion and colour are the default values, as for every value type.
SKATE_BUILTIN(Quaternion, "Quaternion", Quaternion, true, Quat, Quat(0, 0, 0, 0))
SKATE_BUILTIN(Color, "Color", Color, true, engine::Color, engine::Color(0, 0, 0, 0))
SKATE_BUILTIN(LayerMask, "LayerMask", LayerMask, true, engine::LayerMask, engine::LayerMask())
#undef SKATE_BUILTIN

const TypeInfo* ValueArray() {
  // The static initialiser runs once. This type is separate from "List<Object>", though both are
  // lists with Any as their element.
  static const TypeInfo* t = [] {
    TypeInfo& ti = TypeRegistry::Get().Add("Object[]", TypeKind::List, typeid(engine::ValueArray));
    ti.setElement(Any());
    return &ti;
  }();
  return t;
}
}  // namespace types

// The description of the Record class itself. It is abstract and gets no factory, so Create on it
// returns nullptr.
const TypeInfo* Record::StaticType() {
  static const TypeInfo* t = [] {
    TypeInfo& ti = TypeRegistry::Get().Add("Record", TypeKind::Record, typeid(Record));
    ti.setAbstract(true);
    return &ti;
  }();
  return t;
}

}  // namespace engine
