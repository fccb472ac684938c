// Every row of the adapter table resolves: its component class is registered and has the event or
// the method the row names, with the row's parameter types.

#include <gtest/gtest.h>

#include "game/adapters/adapter_class.h"

namespace {

using skate::adapters::AdapterClass;

TEST(AdapterResolution, EveryRowFindsItsComponentAndMember) {
  for (const AdapterClass* c : AdapterClass::All())
    EXPECT_TRUE(c->Resolve()) << c->name() << ": " << c->error();
}

}  // namespace
