/*
 * Finds the type by its registered name, then the member by its kind, and reports a failure to the
 * running test when either is absent.
 */
#include "tests/support/named_members.h"

#include <gtest/gtest.h>

#include "engine/reflect/type_info.h"

namespace skate::testing {

void ExpectReachableByName(const NamedMember& m) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(m.type);
  // A failed ASSERT returns from this function only; the calling test carries on.
  ASSERT_NE(type, nullptr) << m.type;
  switch (m.kind) {
    case MemberKind::Field:
      EXPECT_NE(type->FindField(m.name), nullptr);
      break;
    case MemberKind::Method: {
      bool found = false;
      // Overloads share a name, so one with the right parameter list is enough.
      for (const engine::MethodInfo* method : type->FindMethods(m.name))
        found = found || method->ParamTypeNames() == m.params;
      EXPECT_TRUE(found) << m.name << "(" << m.params << ")";
      break;
    }
    case MemberKind::Event: {
      const engine::EventInfo* e = type->FindEvent(m.name);
      ASSERT_NE(e, nullptr) << m.name;
      EXPECT_EQ(e->ParamTypeNames(), m.params);
      break;
    }
  }
}

}  // namespace skate::testing
