/*
 * Macros that give a class or enumeration a lazily built type description and make sure it gets
 * built during program start-up. A class declares its accessor in the header, and a registration
 * macro in one .cpp defines that accessor plus a file-local registrar object whose constructor
 * calls it. Enumerations follow the same path through a free function, with their member names and
 * values gathered by a preprocessor loop. Because the description is built on first call, code
 * that asks for a type before its registrar has run still gets one.
 */
#pragma once
// Declaring a registered type. In the class:
//
//   class Mover : public engine::Behaviour {
//     SKATE_TYPE(Mover, engine::Behaviour)
//    public:
//     static void Bind(engine::TypeBuilder<Mover>& t);  // optional: members by name
//     ...
//   };
//
// and at the bottom of its .cpp: SKATE_REGISTER_TYPE(Mover). Enumerations: SKATE_DECLARE_ENUM(E) after
// the enum's declaration (at namespace scope) and SKATE_DEFINE_ENUM(E, A, B, C) in the .cpp.

#include <typeinfo>

namespace engine {
class TypeInfo;
namespace detail {
// Calls the accessor from its constructor and drops the result: the call matters for its side
// effect of building the description. The object itself holds no state.
struct TypeRegistrar {
  explicit TypeRegistrar(const TypeInfo* (*fn)()) { fn(); }
};
}  // namespace detail
}  // namespace engine

// Pasting happens in two steps because ## suppresses expansion of its operands. Going through
// SKATE_CAT turns __COUNTER__ into a number first; pasting directly would give every registrar the
// same literal name.
#define SKATE_CAT_(a, b) a##b
#define SKATE_CAT(a, b) SKATE_CAT_(a, b)

// Leaves the access level public, so members that follow it are public until another specifier.
// StaticType() is just declared here; without a registration macro in exactly one .cpp the program
// fails to link. The override needs a base with a virtual type().
#define SKATE_TYPE(Class, BaseClass)                                      \
 public:                                                                  \
  using Self = Class;                                                     \
  using Super = BaseClass;                                                \
  static const ::engine::TypeInfo* StaticType();                          \
  const ::engine::TypeInfo* type() const override { return StaticType(); }

// An abstract interface a class can implement (no virtual type(): the class has it).
#define SKATE_INTERFACE(Class) \
 public:                       \
  static const ::engine::TypeInfo* StaticType();

// The pointer starts as null and is filled through the call, instead of being initialised from a
// returned value. That way StaticType() may be entered again while the type is being defined,
// which the language forbids for a static local whose initialiser is still running.
#define SKATE_REGISTER_TYPE_NAMED(Class, Name)                             \
  const ::engine::TypeInfo* Class::StaticType() {                          \
    static ::engine::TypeInfo* info = nullptr;                             \
    if (!info) ::engine::detail::DefineType<Class>(Name, info);            \
    return info;                                                           \
  }                                                                        \
  static const ::engine::detail::TypeRegistrar SKATE_CAT(skate_registrar_, __COUNTER__){&Class::StaticType};

// The name is stringised here, from the argument as written: Mover registers as "Mover". Use the
// NAMED form when the registered name must differ from the C++ spelling.
#define SKATE_REGISTER_TYPE(Class) SKATE_REGISTER_TYPE_NAMED(Class, #Class)

#define SKATE_REGISTER_INTERFACE(Class)                                    \
  const ::engine::TypeInfo* Class::StaticType() {                          \
    static ::engine::TypeInfo* info = nullptr;                             \
    if (!info) ::engine::detail::DefineInterface<Class>(#Class, info);     \
    return info;                                                           \
  }                                                                        \
  static const ::engine::detail::TypeRegistrar SKATE_CAT(skate_registrar_, __COUNTER__){&Class::StaticType};

// --- enumerations ---
#define SKATE_FE_1(M, E, x) M(E, x)
// A macro cannot expand itself, so there is one per list length. Each applies M to the first item
// and hands the rest to the next shorter one: SKATE_FE_3(M, E, A, B, C) becomes M(E, A) M(E, B)
// M(E, C).
#define SKATE_FE_2(M, E, x, ...) M(E, x) SKATE_FE_1(M, E, __VA_ARGS__)
#define SKATE_FE_3(M, E, x, ...) M(E, x) SKATE_FE_2(M, E, __VA_ARGS__)
#define SKATE_FE_4(M, E, x, ...) M(E, x) SKATE_FE_3(M, E, __VA_ARGS__)
#define SKATE_FE_5(M, E, x, ...) M(E, x) SKATE_FE_4(M, E, __VA_ARGS__)
#define SKATE_FE_6(M, E, x, ...) M(E, x) SKATE_FE_5(M, E, __VA_ARGS__)
#define SKATE_FE_7(M, E, x, ...) M(E, x) SKATE_FE_6(M, E, __VA_ARGS__)
#define SKATE_FE_8(M, E, x, ...) M(E, x) SKATE_FE_7(M, E, __VA_ARGS__)
#define SKATE_FE_9(M, E, x, ...) M(E, x) SKATE_FE_8(M, E, __VA_ARGS__)
#define SKATE_FE_10(M, E, x, ...) M(E, x) SKATE_FE_9(M, E, __VA_ARGS__)
#define SKATE_FE_11(M, E, x, ...) M(E, x) SKATE_FE_10(M, E, __VA_ARGS__)
#define SKATE_FE_12(M, E, x, ...) M(E, x) SKATE_FE_11(M, E, __VA_ARGS__)
#define SKATE_FE_13(M, E, x, ...) M(E, x) SKATE_FE_12(M, E, __VA_ARGS__)
#define SKATE_FE_14(M, E, x, ...) M(E, x) SKATE_FE_13(M, E, __VA_ARGS__)
#define SKATE_FE_15(M, E, x, ...) M(E, x) SKATE_FE_14(M, E, __VA_ARGS__)
#define SKATE_FE_16(M, E, x, ...) M(E, x) SKATE_FE_15(M, E, __VA_ARGS__)
#define SKATE_FE_17(M, E, x, ...) M(E, x) SKATE_FE_16(M, E, __VA_ARGS__)
#define SKATE_FE_18(M, E, x, ...) M(E, x) SKATE_FE_17(M, E, __VA_ARGS__)
#define SKATE_FE_19(M, E, x, ...) M(E, x) SKATE_FE_18(M, E, __VA_ARGS__)
#define SKATE_FE_20(M, E, x, ...) M(E, x) SKATE_FE_19(M, E, __VA_ARGS__)
#define SKATE_FE_21(M, E, x, ...) M(E, x) SKATE_FE_20(M, E, __VA_ARGS__)
#define SKATE_FE_22(M, E, x, ...) M(E, x) SKATE_FE_21(M, E, __VA_ARGS__)
#define SKATE_FE_23(M, E, x, ...) M(E, x) SKATE_FE_22(M, E, __VA_ARGS__)
#define SKATE_FE_24(M, E, x, ...) M(E, x) SKATE_FE_23(M, E, __VA_ARGS__)
// Yields its 25th argument. With three items in front of the descending list, that is the list's
// 22nd entry, SKATE_FE_3. Going past 24 items needs a longer SKATE_FE_ macro, another placeholder
// here and another entry at the head of the list below.
#define SKATE_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                      _21, _22, _23, _24, N, ...)                                                               \
  N
#define SKATE_FOR_EACH(M, E, ...)                                                                                 \
  SKATE_FE_PICK(__VA_ARGS__, SKATE_FE_24, SKATE_FE_23, SKATE_FE_22, SKATE_FE_21, SKATE_FE_20, SKATE_FE_19,        \
                SKATE_FE_18, SKATE_FE_17, SKATE_FE_16, SKATE_FE_15, SKATE_FE_14, SKATE_FE_13, SKATE_FE_12,        \
                SKATE_FE_11, SKATE_FE_10, SKATE_FE_9, SKATE_FE_8, SKATE_FE_7, SKATE_FE_6, SKATE_FE_5, SKATE_FE_4, \
                SKATE_FE_3, SKATE_FE_2, SKATE_FE_1)                                                               \
  (M, E, __VA_ARGS__)
// The trailing comma separates consecutive expansions inside the braced list, where a comma after
// the last element is allowed.
#define SKATE_ENUM_MEMBER_(E, x) ::engine::EnumMember{#x, static_cast<int64_t>(E::x)},

// The unnamed pointer parameter serves to pick the overload and is not read, so a null pointer
// will do. Declared in the enum's own namespace, the function is found by argument-dependent
// lookup.
#define SKATE_DECLARE_ENUM(Enum) const ::engine::TypeInfo* SkateEnumType(Enum*);

// For an enum E counting from zero, the members A, B become {"A", 0} and {"B", 1}. The lambda
// adapts the one-parameter function to the parameterless pointer the registrar takes; it must stay
// free of captures to convert to one.
#define SKATE_DEFINE_ENUM_NAMED(Enum, Name, ...)                                                        \
  const ::engine::TypeInfo* SkateEnumType(Enum*) {                                                     \
    static const ::engine::TypeInfo* info = ::engine::detail::DefineEnum(                              \
        Name, typeid(Enum), {SKATE_FOR_EACH(SKATE_ENUM_MEMBER_, Enum, __VA_ARGS__)});                  \
    return info;                                                                                       \
  }                                                                                                    \
  static const ::engine::detail::TypeRegistrar SKATE_CAT(skate_registrar_, __COUNTER__){              \
      [] { return SkateEnumType(static_cast<Enum*>(nullptr)); }};

#define SKATE_DEFINE_ENUM(Enum, ...) SKATE_DEFINE_ENUM_NAMED(Enum, #Enum, __VA_ARGS__)
