#pragma once
// Members that scenes, bindings and node adapters reach by name: a table row per member, checked
// against the type registry (a rename silently unwires authored data).

#include <ostream>

namespace skate::testing {

enum class MemberKind { Field, Method, Event };

struct NamedMember {
  const char* type;
  MemberKind kind;
  const char* name;
  const char* params;  // parameter types of a method or event ("Single, Vector3"); "" for fields
};

// The type is registered and has the member; a method or event has exactly those parameter types.
void ExpectReachableByName(const NamedMember& m);

inline std::ostream& operator<<(std::ostream& os, const NamedMember& m) { return os << m.type << "." << m.name; }

}  // namespace skate::testing
