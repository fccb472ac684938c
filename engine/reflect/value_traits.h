/*
 * Picks, at compile time, the registered TypeInfo of a C++ type and the functions that box and
 * unbox it. TypeOf strips the type and selects a TypeOfImpl specialization; Box and Unbox at the
 * end do the same with ValueTraits. Pointers, Ref and shared_ptr forward to the type they point
 * at, and vectors recurse into their element type. Enum, object and record unboxing throws
 * ReflectError when the value holds another type, while None mostly turns into null or an empty or
 * default value.
 */
#pragma once
// How C++ member types map to registered types (TypeOf<T>) and to boxed values (ValueTraits<T>).
// Unboxing is strict, as in managed runtimes: a value must already be of the member's type (objects
// and records may be of a derived type). Conversions between types belong to the callers.

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace engine {

// Declared without a body, so asking for the type of an unmapped T fails to compile instead of
// giving a null type at run time.
template <class T>
struct TypeOfImpl;

template <class T>
const TypeInfo* TypeOf() {
  // Only the outer const and reference go: const int& becomes int. For const X* the pointer
  // specialization matches with T = const X, and its own TypeOf call strips that const.
  return TypeOfImpl<std::remove_cv_t<std::remove_reference_t<T>>>::Get();
}

namespace detail {
template <class T>
concept HasStaticType = requires {
  { T::StaticType() } -> std::convertible_to<const TypeInfo*>;
};
// The pointer argument lets argument-dependent lookup find SkateEnumType in the enum's own
// namespace, so enums declared outside engine qualify too.
template <class T>
concept RegisteredEnum = std::is_enum_v<T> && requires(T* p) {
  { SkateEnumType(p) } -> std::convertible_to<const TypeInfo*>;
};
}  // namespace detail

#define SKATE_BUILTIN_TYPEOF(CppType, Fn) \
  template <>                             \
  struct TypeOfImpl<CppType> {            \
    static const TypeInfo* Get() { return types::Fn(); } \
  };
SKATE_BUILTIN_TYPEOF(void, Void)
SKATE_BUILTIN_TYPEOF(Value, Any)
SKATE_BUILTIN_TYPEOF(bool, Bool)
SKATE_BUILTIN_TYPEOF(int, Int)
SKATE_BUILTIN_TYPEOF(int64_t, Long)
SKATE_BUILTIN_TYPEOF(float, Float)
SKATE_BUILTIN_TYPEOF(double, Double)
SKATE_BUILTIN_TYPEOF(std::string, String)
SKATE_BUILTIN_TYPEOF(Vec2, Vector2)
SKATE_BUILTIN_TYPEOF(Vec3, Vector3)
SKATE_BUILTIN_TYPEOF(Vec4, Vector4)
SKATE_BUILTIN_TYPEOF(Vec2i, Vector2Int)
SKATE_BUILTIN_TYPEOF(Vec3i, Vector3Int)
SKATE_BUILTIN_TYPEOF(Quat, Quaternion)
SKATE_BUILTIN_TYPEOF(Color, Color)
SKATE_BUILTIN_TYPEOF(LayerMask, LayerMask)
SKATE_BUILTIN_TYPEOF(ValueArray, ValueArray)
#undef SKATE_BUILTIN_TYPEOF

template <class T>
  requires detail::HasStaticType<T>
struct TypeOfImpl<T> {
  static const TypeInfo* Get() { return T::StaticType(); }
};

template <class T>
  requires detail::RegisteredEnum<T>
struct TypeOfImpl<T> {
  // The null pointer only selects the overload for T; no enum object is needed.
  static const TypeInfo* Get() { return SkateEnumType(static_cast<T*>(nullptr)); }
};

// A Ref, a raw pointer and the object type itself share one TypeInfo, so the type alone does not
// tell a reference from the thing referred to.
template <class T>
struct TypeOfImpl<Ref<T>> {
  static const TypeInfo* Get() { return TypeOf<T>(); }
};
template <class T>
struct TypeOfImpl<T*> {
  static const TypeInfo* Get() { return TypeOf<T>(); }
};
template <class T>
  requires(!std::is_same_v<T, ValueList>)
struct TypeOfImpl<std::shared_ptr<T>> {
  static const TypeInfo* Get() { return TypeOf<T>(); }
};
template <class E>
struct TypeOfImpl<std::vector<E>> {
  static const TypeInfo* Get() {
    // The registry is asked once for each E; later calls return the kept pointer. Nested vectors
    // resolve from the inside out, as TypeOf<E>() runs first.
    static const TypeInfo* t = TypeRegistry::Get().ListOf(TypeOf<E>());
    return t;
  }
};

// ---------------------------------------------------------------------------------------------
template <class T>
struct ValueTraits;

// These traits add no type check of their own; refusing a value of another type is left to the
// accessor.
#define SKATE_BUILTIN_TRAITS(CppType, Accessor)                       \
  template <>                                                         \
  struct ValueTraits<CppType> {                                       \
    static Value Box(const CppType& v) { return Value(v); }          \
    static CppType Unbox(const Value& v) { return v.Accessor(); }    \
  };
SKATE_BUILTIN_TRAITS(bool, asBool)
SKATE_BUILTIN_TRAITS(int, asInt)
SKATE_BUILTIN_TRAITS(int64_t, asLong)
SKATE_BUILTIN_TRAITS(float, asFloat)
SKATE_BUILTIN_TRAITS(double, asDouble)
SKATE_BUILTIN_TRAITS(Vec2, asVector2)
SKATE_BUILTIN_TRAITS(Vec3, asVector3)
SKATE_BUILTIN_TRAITS(Vec4, asVector4)
SKATE_BUILTIN_TRAITS(Vec2i, asVector2Int)
SKATE_BUILTIN_TRAITS(Vec3i, asVector3Int)
SKATE_BUILTIN_TRAITS(Quat, asQuaternion)
SKATE_BUILTIN_TRAITS(Color, asColor)
SKATE_BUILTIN_TRAITS(LayerMask, asLayerMask)
#undef SKATE_BUILTIN_TRAITS

template <>
struct ValueTraits<std::string> {
  // A null text reads as the empty string.
  static Value Box(const std::string& v) { return Value(v); }
  static std::string Unbox(const Value& v) { return v.isNone() ? std::string() : v.asString(); }
};

// Passing values through unchanged lets generic code, such as the vector traits below, handle
// elements that are already boxed.
template <>
struct ValueTraits<Value> {
  static Value Box(const Value& v) { return v; }
  static Value Unbox(const Value& v) { return v; }
};

template <>
struct ValueTraits<ValueArray> {
  static Value Box(const ValueArray& v) { return Value::Array(v); }
  // None gives a null handle, so test it before use. Unboxing to a std::vector gives an empty
  // vector instead.
  static ValueArray Unbox(const Value& v) { return v.isNone() ? nullptr : v.asList(); }
};

template <class T>
  requires std::is_enum_v<T>
struct ValueTraits<T> {
  static Value Box(const T& v) { return Value::Enum(TypeOf<T>(), static_cast<int64_t>(v)); }
  static T Unbox(const Value& v) {
    // Compares the exact TypeInfo, so a plain int or another enum with the same number is refused.
    // The type may be null, which the message must allow for.
    if (v.type() != TypeOf<T>())
      throw ReflectError("Value of type " + (v.type() ? v.type()->name() : std::string("null")) + " is not a " +
                         TypeOf<T>()->name());
    // The cast does not compare the number with the enum's named members.
    return static_cast<T>(v.asEnum());
  }
};

namespace detail {
// Gives null for None or a vanished target, throws for a live object of another type, and
// otherwise returns the object as T. The dynamic_cast accepts derived classes and also lets T be
// an interface that does not derive from Object.
template <class T>
T* CastObject(const Value& v) {
  if (v.isNone()) return nullptr;
  Object* o = v.asObject();
  if (!o) return nullptr;  // a reference whose target is gone
  T* t = dynamic_cast<T*>(o);
  if (!t) throw ReflectError(o->type()->name() + " is not a " + TypeOf<T>()->name());
  return t;
}
// A T derived from Object converts at compile time. Any other T must be polymorphic, and gives
// null if the object behind it is not an Object.
template <class T>
Object* AsObject(T* p) {
  if constexpr (std::is_base_of_v<Object, T>)
    return p;
  else
    return dynamic_cast<Object*>(p);
}
}  // namespace detail

template <class T>
struct ValueTraits<Ref<T>> {
  static Value Box(const Ref<T>& r) { return Value(detail::AsObject(r.get())); }
  static Ref<T> Unbox(const Value& v) { return Ref<T>(detail::CastObject<T>(v)); }
};

template <class T>
struct ValueTraits<T*> {
  static Value Box(T* p) { return Value(detail::AsObject(p)); }
  static T* Unbox(const Value& v) { return detail::CastObject<T>(v); }
};

// Records held by value are copied both ways, so later edits to the member and to the boxed record
// do not affect each other.
template <class T>
  requires std::is_base_of_v<Record, T>
struct ValueTraits<T> {
  // Copies as T: a more derived record passed through a T reference keeps only its T part.
  static Value Box(const T& r) { return Value::FromRecord(std::make_shared<T>(r)); }
  static T Unbox(const Value& v) {
    // None reads as a default-built record, so T needs a default constructor.
    if (v.isNone()) return T{};
    const T* p = dynamic_cast<const T*>(v.asRecord().get());
    if (!p) throw ReflectError(v.type()->name() + " is not a " + TypeOf<T>()->name());
    return *p;
  }
};

// Unlike the by-value form above, this makes no copy: the unboxed pointer shares ownership of the
// record, and changes through it are seen by the other holders.
template <class T>
  requires std::is_base_of_v<Record, T>
struct ValueTraits<std::shared_ptr<T>> {
  static Value Box(const std::shared_ptr<T>& r) { return Value::FromRecord(r); }
  static std::shared_ptr<T> Unbox(const Value& v) {
    if (v.isNone()) return nullptr;
    auto p = std::dynamic_pointer_cast<T>(v.asRecord());
    if (!p) throw ReflectError(v.type()->name() + " is not a " + TypeOf<T>()->name());
    return p;
  }
};

template <class E>
struct ValueTraits<std::vector<E>> {
  static Value Box(const std::vector<E>& items) {
    auto list = std::make_shared<ValueList>();
    list->reserve(items.size());
    // Each element is boxed on its own, so {1, 2} becomes a list of two int values, and later
    // changes to the vector do not reach it.
    for (const auto& e : items) list->push_back(ValueTraits<E>::Box(e));
    return Value::List(TypeOf<std::vector<E>>(), std::move(list));
  }
  static std::vector<E> Unbox(const Value& v) {
    std::vector<E> out;
    if (v.isNone()) return out;
    const ValueArray& list = v.asList();
    out.reserve(list->size());
    // One element of the wrong type throws out of the whole call; the caller gets no partial
    // vector.
    for (const auto& e : *list) out.push_back(ValueTraits<E>::Unbox(e));
    return out;
  }
};

template <class T>
Value Box(const T& v) {
  return ValueTraits<std::remove_cv_t<T>>::Box(v);
}
// T cannot be deduced from the argument, so the caller names it, as in Unbox<int>(v).
template <class T>
T Unbox(const Value& v) {
  return ValueTraits<std::remove_cv_t<std::remove_reference_t<T>>>::Unbox(v);
}

}  // namespace engine
