// The members of the trigger zone, damage, spawner and coin spawner that scenes, node adapters and
// the race reach by name: a rename here silently unwires authored data.

#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/type_info.h"
#include "game/foundation/pool/i_pool_init.h"
#include "tests/support/named_members.h"

namespace {

using skate::testing::MemberKind;
using Kind = MemberKind;
using skate::testing::NamedMember;

// The fixture keeps no state. A case names a type, the kind of member, the member and its
// parameter types as text, so covering another member takes one more row in the list below and no
// new test body.
class ReachedByName : public ::testing::TestWithParam<NamedMember> {};

TEST_P(ReachedByName, WithItsParameterTypes) { skate::testing::ExpectReachableByName(GetParam()); }

// The parameter types are part of what a case pins down: AddTriggerLayer is listed in the form
// that takes a String, the one authored data can give a layer name to. The running index ends each
// test name because googletest needs unique names within a suite; the OnSpawn row, for example,
// becomes ZIVOSpawner_OnSpawn_8.
INSTANTIATE_TEST_SUITE_P(
    ZonesAndSpawners, ReachedByName,
    ::testing::Values(NamedMember{"ZIVOTriggerZone", Kind::Field, "isActive", ""},
                      NamedMember{"ZIVOTriggerZone", Kind::Event, "OnEnterOther", "SceneObject"},
                      NamedMember{"ZIVOTriggerZone", Kind::Event, "OnCollisionStaySelf", "SceneObject"},
                      NamedMember{"ZIVOTriggerZone", Kind::Event, "OnCollisionEnterRaw", "Collision"},
                      NamedMember{"ZIVOTriggerZone", Kind::Method, "AddTriggerLayer", "String"},
                      NamedMember{"ZIVOHealth", Kind::Method, "takeDamage", "Int32, SceneObject"},
                      NamedMember{"ZIVODamageDealer", Kind::Method, "dealDamage", "SceneObject"},
                      NamedMember{"ZIVODamageDealer", Kind::Event, "OnDeadSelf", "SceneObject"},
                      NamedMember{"ZIVOSpawner", Kind::Event, "OnSpawn",
                                  "SceneObject, Vector3, Quaternion, Vector3, Object[]"},
                      NamedMember{"ZIVOSpawner", Kind::Method, "StartAutoSpawn", ""},
                      NamedMember{"SlopeTrajectorySpawner", Kind::Method, "Respawn", ""},
                      NamedMember{"SlopeTrajectorySpawner", Kind::Event, "onLock", "SceneObject"},
                      NamedMember{"SlopeTrajectorySpawner", Kind::Event, "onUnlock", "SceneObject"},
                      NamedMember{"SlopeTrajectorySpawner", Kind::Field, "pattern", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name + std::to_string(info.index); });

// PoolObject is looked up by its registered name, while IPoolInit is named as a C++ type. The test
// therefore depends on both the registration and the declared base.
TEST(PoolObjectType, IsAPoolInit) {
  EXPECT_TRUE(engine::TypeRegistry::Get().Find("PoolObject")->IsA(IPoolInit::StaticType()));
}

}  // namespace
