// The members that scenes, node adapters and field binders reach by name, and a template copy that
// carries every setting of a kit component.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "game/behaviours/zivo_follow_wave.h"
#include "game/behaviours/zivo_move_rb.h"
#include "game/foundation/pool/i_pool_init.h"
#include "tests/game/behaviours/kit_fixture.h"
#include "tests/support/named_members.h"

namespace kit_test {
namespace {

using skate::testing::MemberKind;
using Kind = MemberKind;
using Member = skate::testing::NamedMember;

// Takes one named member per test instance, so a member that can't be reached fails under its own
// test name and the other rows still run.
class KitMembers : public ::testing::TestWithParam<Member> {};

TEST_P(KitMembers, AreReachableByName) { skate::testing::ExpectReachableByName(GetParam()); }

// Rows refer to types and members by string, so the compiler can't notice a rename; a row has to
// change together with the member it names. The fourth string lists parameter types, separated by
// a comma and a space where there are several, and is empty for fields and for methods without
// parameters. The name generator appends the row index, which keeps names unique even if a type
// and member appear twice: the first row becomes ZIVOFollow_onReachTarget0.
INSTANTIATE_TEST_SUITE_P(
    UsedElsewhere, KitMembers,
    ::testing::Values(Member{"ZIVOFollow", Kind::Event, "onReachTarget", "Vector3"},
                      Member{"ZIVOFollowWithBound", Kind::Method, "SetBoundSize", "Vector2"},
                      Member{"ZIVOLook", Kind::Method, "changePercentByMultiplier", "Single"},
                      Member{"ZIVOLook", Kind::Method, "lookDirection", "Vector3"},
                      Member{"ZIVOLook", Kind::Field, "speed", ""},
                      Member{"ZIVOLookRB", Kind::Method, "SetReferenceFromRotation", "Quaternion"},
                      Member{"ZIVOMove", Kind::Field, "speed", ""},
                      Member{"ZIVOMove", Kind::Method, "move", "Vector2"},
                      Member{"ZIVOJump", Kind::Field, "speed", ""},
                      Member{"ZIVOMoveRB", Kind::Method, "Move", "Vector2"},
                      Member{"ZIVOJumpRB", Kind::Method, "Jump", ""},
                      Member{"ZIVORotate", Kind::Event, "onRotateRotation", "Vector3"},
                      Member{"ZIVOCounterMove", Kind::Method, "setXChanged", "Single"},
                      Member{"ZIVOCounterMove", Kind::Method, "setYChanged", "Single"},
                      Member{"ZIVOCounterMove", Kind::Method, "setAngleChanged", "Single"},
                      Member{"ZIVOInputLimiter", Kind::Event, "OnLimitedInput", "Vector3"},
                      Member{"VectorAngleLimiter", Kind::Event, "OnConvertedVec2", "Vector2"},
                      Member{"ZIVORagdollBlender", Kind::Method, "EnableRagdoll", ""},
                      Member{"ZIVORagdollBlender", Kind::Method, "DisableRagdoll", ""},
                      Member{"ZIVORopeBridge", Kind::Method, "CutRope", "Vector2, Vector2"},
                      Member{"ZIVORopeBridgePoolable", Kind::Event, "OnRequestNewRope",
                             "SceneObject, Vector3, Quaternion, Vector3, Object[]"},
                      Member{"RopeDataSO", Kind::Field, "segments", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name + std::to_string(info.index); });

// Looks the type up by its name and asks its type info, not a C++ cast, whether it is an
// IPoolInit.
TEST(KitTypes, PooledRopeIsAPoolInit) {
  EXPECT_TRUE(engine::TypeRegistry::Get().Find("ZIVORopeBridgePoolable")->IsA(IPoolInit::StaticType()));
}

// Adds nothing to KitTest; it only gives the reflection tests a suite name of their own.
class KitReflectionTest : public KitTest {};

TEST_F(KitReflectionTest, MoveByNameWithAStickVector) {
  ZIVOMoveRB& m = Add<ZIVOMoveRB>("Mover");
  // One name can stand for several overloads, so the parameter type text picks the one taking a
  // Vector2. If none matched, nothing would be invoked and only the expectations below could show
  // it.
  for (const engine::MethodInfo* method : ZIVOMoveRB::StaticType()->FindMethods("Move"))
    if (method->ParamTypeNames() == "Vector2") method->Invoke(&m, {engine::Value(Vec2(3, 4))});
  // The stick's length becomes the speed: sqrt(3*3 + 4*4) = 5.
  EXPECT_EQ(m.speed, 5.0f);
  // The direction is the stick divided by that length, with stick y laid onto world z: (3/5, 0,
  // 4/5).
  ExpectVec(m.direction, Vec3(0.6f, 0, 0.8f));
}

TEST_F(KitReflectionTest, TemplateCopiesCarryBaseAndVariantSettings) {
  engine::Template& t = world().CreateTemplate("Wobbler");
  auto* source = t.root().AddComponent<ZIVOFollowWave>();
  // The settings go onto the template's own component before Instantiate, so the copy can only get
  // them from there.
  source->speed = 7;
  source->lockY = true;
  source->_enableRamp = true;
  source->waveAmplitude = 0.25f;
  source->maxAngleOffset = 5;
  auto* copy = world().Instantiate(t).GetComponent<ZIVOFollowWave>();
  // Stops the test here if the copy lacks the component, before the lines below dereference it.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->speed, 7.0f);
  EXPECT_TRUE(copy->lockY);
  EXPECT_TRUE(copy->_enableRamp);
  // Exact comparison works because 0.25 has an exact float value and is only carried over, not
  // computed.
  EXPECT_EQ(copy->waveAmplitude, 0.25f);
  EXPECT_EQ(copy->maxAngleOffset, 5.0f);
}

}  // namespace
}  // namespace kit_test
