// Field binders: the bound component found on the parent before its descendants, set and get
// through each binder, the position binder's listener count, a binder with nothing to bind, and
// the names scenes and adapters reach them by.

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/behaviours/zivo_jump.h"
#include "game/behaviours/zivo_look.h"
#include "game/behaviours/zivo_move.h"
#include "game/foundation/global_speed/moveable_object.h"
#include "game/race/binders/lettrix_text_binder.h"
#include "game/race/binders/lettrix_text_binder1.h"
#include "game/race/binders/moveable_object_k_speed_binder.h"
#include "game/race/binders/transform_position_binder.h"
#include "game/race/binders/zivo_jump_speed_binder.h"
#include "game/race/binders/zivo_look_speed_binder.h"
#include "game/race/binders/zivo_move_speed_binder.h"
#include "game/race/binders/zivo_move_speed_binder1.h"
#include "tests/support/callback_recorder.h"
#include "tests/support/component_test.h"
#include "tests/support/named_members.h"

namespace skate::testing {
namespace {

using engine::Vec3;

// The tests build the target first and the binder last: BinderUnder runs the frame in which the
// binder looks for its component, and the lookup is not repeated afterwards. A component added
// after that call stays unbound.
class BinderTest : public ComponentTest {
 protected:
  // A binder on a child of `parent`, past its first frame.
  template <class B>
  B& BinderUnder(engine::SceneObject& parent) {
    // The binder sits on a child of its own, so the object it searches from is its parent, not the
    // object it is on.
    B& b = Add<B>("Binder", Vec3(0.0f), &parent);
    Frame();
    return b;
  }
};

// Both the cube and its child carry a ZIVOMove when the binder looks, so the pointer comparison
// tells which of the two was taken.
TEST_F(BinderTest, TheParentsOwnComponentWinsOverADescendants) {
  engine::SceneObject& cube = Make("Cube");
  auto* own = cube.AddComponent<ZIVOMove>();
  engine::SceneObject& child = Make("Wheel", &cube);
  child.AddComponent<ZIVOMove>();
  auto& binder = BinderUnder<ZIVOMovespeedBinder1>(cube);
  EXPECT_EQ(binder.bound(), own);

  // Listens before SetAll as well as GetAll, so the count of 1 below also shows that setting
  // raises no event; only the get reports the 3.
  Recorder<float> got(binder.onGet);
  binder.SetAll(3);
  EXPECT_EQ(own->speed, 3);
  binder.GetAll();
  ASSERT_EQ(got.count(), 1u);
  EXPECT_EQ(got.last(), 3);
}

TEST_F(BinderTest, WithoutItOnTheParentTheFirstActiveDescendantIsBound) {
  engine::SceneObject& player = Make("Player");
  engine::SceneObject& off = Make("Hidden", &player);
  off.AddComponent<MoveableObject>();
  // Switched off before the binder's first frame. Hidden was made before Body and has the same
  // component, so a search that ignored the active state could bind the wrong one.
  off.SetActive(false);
  engine::SceneObject& body = Make("Body", &player);
  auto* mover = body.AddComponent<MoveableObject>();
  auto& binder = BinderUnder<MoveableObjectk_speedBinder>(player);
  EXPECT_EQ(binder.bound(), mover);
  binder.SetAll(5);
  EXPECT_EQ(mover->k_speed, 5);
}

// The three movement binders share one parent, and each gets a different value (7, 45 and 2), so a
// binder writing to another's component would show up in the checks.
TEST_F(BinderTest, EachBinderSetsAndGetsItsMember) {
  engine::SceneObject& cube = Make("Cube");
  auto* jump = cube.AddComponent<ZIVOJump>();
  auto* look = cube.AddComponent<ZIVOLook>();
  auto* move = cube.AddComponent<ZIVOMove>();
  auto& j = BinderUnder<ZIVOJumpspeedBinder>(cube);
  auto& l = BinderUnder<ZIVOLookspeedBinder>(cube);
  auto& m = BinderUnder<ZIVOMovespeedBinder>(cube);
  j.SetAll(7);
  l.SetAll(45);
  m.SetAll(2);
  EXPECT_EQ(jump->speed, 7);
  EXPECT_EQ(look->speed, 45);
  EXPECT_EQ(move->speed, 2);

  engine::SceneObject& label = Make("Text (Lettra)");
  auto* text = label.AddComponent<engine::Text>();
  auto& t = BinderUnder<LettrixtextBinder1>(label);
  // Recorded on this binder alone; the other text binder's GetAll below does not reach it.
  Recorder<std::string> got(t.onGet);
  t.SetAll("LAP 2/3");
  EXPECT_EQ(text->text(), "LAP 2/3");
  BinderUnder<LettrixtextBinder>(label).GetAll();  // no listener: nothing raised, nothing logged
  t.GetAll();
  EXPECT_EQ(got.last(), "LAP 2/3");
}

// The count is read at each get, not fixed when the binder starts: it is 0 before the recorders
// exist and 2 once both listen. The line is logged even when nobody listens.
TEST_F(BinderTest, ThePositionBinderLogsItsListenerCountAfterEveryGet) {
  engine::SceneObject& cube = Make("Cube");
  cube.transform().setPosition(Vec3(1, 2, 3));
  auto& b = BinderUnder<TransformpositionBinder>(cube);
  b.GetAll();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[TransformpositionBinder] GetAll invoked, position listeners: 0"));
  Recorder<Vec3> first(b.onGet), second(b.onGet);
  b.SetAll(Vec3(4, 5, 6));
  EXPECT_EQ(cube.transform().position(), Vec3(4, 5, 6));
  // Cleared so that the comparison at the end sees the second get's line alone and fails on any
  // extra one.
  log.Clear();
  b.GetAll();
  EXPECT_EQ(first.last(), Vec3(4, 5, 6));
  EXPECT_EQ(second.last(), Vec3(4, 5, 6));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[TransformpositionBinder] GetAll invoked, position listeners: 2"}));
}

TEST_F(BinderTest, ABinderWithNothingToBindWarnsOnceAndDoesNothing) {
  engine::SceneObject& empty = Make("Cube");
  auto& b = BinderUnder<ZIVOMovespeedBinder1>(empty);
  // The warning comes from the lookup in the first frame, before either SetAll or GetAll has been
  // called.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[ZIVOMovespeedBinder1] No ZIVOMove on the parent object or below it: nothing to bind."));
  Recorder<float> got(b.onGet);
  // With nothing bound, setting is a no-op and getting raises no event, so the recorder stays at 0
  // rather than receiving a default value.
  b.SetAll(3);
  b.GetAll();
  EXPECT_EQ(got.count(), 0u);
  empty.AddComponent<ZIVOMove>();  // not looked up again
  b.GetAll();
  EXPECT_EQ(got.count(), 0u);
  // Still the one warning from the first frame: neither the calls on the unbound binder nor the
  // late component added another.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// One test per table row, so a name that can't be reached fails by itself and leaves the other
// rows' results standing.
class BinderNames : public ::testing::TestWithParam<NamedMember> {};

TEST_P(BinderNames, AreReachable) { ExpectReachableByName(GetParam()); }

// A row gives the binder's type name, the kind of member, the member's name and its argument type.
// The last is empty for fields and for GetAll, which takes nothing; otherwise it is Single for
// float speeds, String for text and Vector3 for positions. These are strings, so renaming a member
// in C++ won't update them. With no name generator, gtest numbers the fourteen rows 0 to 13 in
// order, and a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Members, BinderNames,
    ::testing::Values(NamedMember{"ZIVOMovespeedBinder1", MemberKind::Field, "Cube_ZIVOMove", ""},
                      NamedMember{"ZIVOMovespeedBinder1", MemberKind::Method, "SetAll", "Single"},
                      NamedMember{"ZIVOMovespeedBinder1", MemberKind::Method, "GetAll", ""},
                      NamedMember{"ZIVOMovespeedBinder1", MemberKind::Event, "OnGet_speed", "Single"},
                      NamedMember{"ZIVOMovespeedBinder", MemberKind::Field, "Cube_ZIVOMove", ""},
                      NamedMember{"ZIVOJumpspeedBinder", MemberKind::Field, "Cube_ZIVOJump", ""},
                      NamedMember{"ZIVOLookspeedBinder", MemberKind::Field, "Cube_ZIVOLook", ""},
                      NamedMember{"LettrixtextBinder", MemberKind::Field, "Text__Lettra__Lettrix", ""},
                      NamedMember{"LettrixtextBinder1", MemberKind::Method, "SetAll", "String"},
                      NamedMember{"LettrixtextBinder1", MemberKind::Event, "OnGet_text", "String"},
                      NamedMember{"TransformpositionBinder", MemberKind::Field, "Cube_Transform", ""},
                      NamedMember{"TransformpositionBinder", MemberKind::Event, "OnGet_position", "Vector3"},
                      NamedMember{"MoveableObjectk_speedBinder", MemberKind::Field, "Player_MoveableObject", ""},
                      NamedMember{"MoveableObjectk_speedBinder", MemberKind::Event, "OnGet_k_speed", "Single"}));

}  // namespace
}  // namespace skate::testing
