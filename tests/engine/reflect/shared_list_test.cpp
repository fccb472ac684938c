// A shared list: its copies are one list, and reflection sees it as a list of its element type.

#include "engine/reflect/shared_list.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SharedList, CopiesSeeEveryChangeAndAssignFromRefillsInPlace) {
  SharedList<int> owner;
  SharedList<int> holder = owner;  // a record handed out earlier
  owner.push_back(1);
  owner.push_back(2);
  EXPECT_EQ(holder.items(), (std::vector<int>{1, 2}));
  owner.clear();
  owner.push_back(7);
  EXPECT_EQ(holder.items(), std::vector<int>{7});

  owner.AssignFrom(SharedList<int>(std::vector<int>{4, 5, 6}));
  EXPECT_TRUE(holder.SameListAs(owner));
  EXPECT_EQ(holder.items(), (std::vector<int>{4, 5, 6}));
  owner.AssignFrom(holder);  // itself: unchanged
  EXPECT_EQ(owner.size(), 3u);
}

TEST(SharedList, BoxesAsAListOfItsElementsAndUnboxesIntoANewList) {
  EXPECT_EQ(TypeOf<SharedList<int>>(), TypeOf<std::vector<int>>());
  SharedList<int> list(std::vector<int>{3, 4});
  Value boxed = Box(list);
  ASSERT_EQ(boxed.kind(), TypeKind::List);
  EXPECT_EQ(boxed.asList()->size(), 2u);
  SharedList<int> back = Unbox<SharedList<int>>(boxed);
  EXPECT_EQ(back.items(), (std::vector<int>{3, 4}));
  EXPECT_FALSE(back.SameListAs(list));
}

}  // namespace
}  // namespace engine
