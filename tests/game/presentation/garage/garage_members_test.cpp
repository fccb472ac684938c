// The members of the garage's lists, panels and scene components that scenes, node adapters and the
// race data center reach by name: the request events, the fields the providers fill, the pushes and
// the clicks. A rename here silently unwires authored data.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/named_members.h"

namespace {

using skate::testing::MemberKind;
using Kind = MemberKind;
using skate::testing::NamedMember;

// Runs one small test for each row of a table that names a type, a kind of member, a member and
// its parameter types. The fixture holds no state of its own: the test framework hands it a row,
// the single test body passes that row on to the shared lookup check, and the instantiation below
// supplies the rows and builds the test names. The rows do not depend on each other, so one broken
// name fails its own case and leaves the others to report theirs.
class GarageReachedByName : public ::testing::TestWithParam<NamedMember> {};

// The body stays the same for fields, methods and events, because the row carries the kind and the
// parameter text. Covering another member therefore takes a new row in the table and no new test.
TEST_P(GarageReachedByName, WithItsParameterTypes) { skate::testing::ExpectReachableByName(GetParam()); }

// The types are written as text, so this table compiles without the headers of the classes it
// names, and a wrong name shows only when the test runs. The last text lists the parameter types
// in order, and is empty for fields and for members without parameters. The kind matters: the
// board list's request is an Event while the character list's is a Field holding an event object.
// The index ends each test name, so the first row becomes
// BoardRecyclableScroller_onRequestUpdateBoardsList0; a row inserted in the middle renames the
// cases after it.
INSTANTIATE_TEST_SUITE_P(
    Garage, GarageReachedByName,
    ::testing::Values(
        NamedMember{"BoardRecyclableScroller", Kind::Event, "onRequestUpdateBoardsList", "Component, String"},
        NamedMember{"BoardRecyclableScroller", Kind::Field, "_data", ""},
        NamedMember{"BoardRecyclableScroller", Kind::Method, "UpdateStats", "BoardsData, Boolean"},
        NamedMember{"board_cell", Kind::Event, "onBoardsItemClick", "Int32"},
        NamedMember{"CharactorRecyclableScroller", Kind::Field, "onRequestUpdateCharactorsList", ""},
        NamedMember{"CharactorRecyclableScroller", Kind::Field, "_data", ""},
        NamedMember{"CharactorRecyclableScroller", Kind::Method, "UpdateStats", "Data, Boolean"},
        NamedMember{"charactor_cell", Kind::Field, "onCharactorItemClick", ""},
        NamedMember{"charactor_cell", Kind::Field, "watchAdsToUnlockCharactorTrigger", ""},
        NamedMember{"charactor_cell", Kind::Field, "buyToUnlockCharactorTrigger", ""},
        NamedMember{"charactor_cell", Kind::Method, "OnClick", ""},
        NamedMember{"charactor_cell", Kind::Method, "onAdsClick", ""},
        NamedMember{"charactor_cell", Kind::Method, "onBuyClick", ""},
        NamedMember{"ui_coin_controller", Kind::Event, "onRequestUpdateCoin", "Component, String"},
        NamedMember{"ui_coin_controller", Kind::Field, "coin", ""},
        NamedMember{"ui_coin_controller", Kind::Method, "UpdateCoin", "Int32"},
        NamedMember{"ui_details_controller", Kind::Event, "onRequestUpdateBoardDetails", "Component, String"},
        NamedMember{"ui_details_controller", Kind::Field, "stats", ""},
        NamedMember{"ui_details_controller", Kind::Method, "UpdateStats", "BoardDetails, Boolean"},
        NamedMember{"ui_upgrade_controller", Kind::Event, "onRequestUpdateBoardDetails", "Component, String"},
        NamedMember{"ui_upgrade_controller", Kind::Field, "statsData", ""},
        NamedMember{"ui_upgrade_controller", Kind::Method, "UpdateStats", "BoardUpgradeStats, Boolean"},
        NamedMember{"ui_upgrade_controller", Kind::Event, "onBtnUpgradeClick", ""},
        NamedMember{"ui_tab_controller", Kind::Method, "SwitchTab", "Int32, Boolean"},
        NamedMember{"ui_tab_controller", Kind::Event, "onTab1Selected", ""},
        NamedMember{"ui_tab_controller", Kind::Event, "onTab2Selected", ""},
        NamedMember{"ui_tab_controller", Kind::Event, "onTab3Selected", ""},
        NamedMember{"bt_upgrade_controller", Kind::Method, "showUpgrade", ""},
        NamedMember{"bt_upgrade_controller", Kind::Method, "OnClick", ""},
        NamedMember{"bt_shop_controller", Kind::Method, "OnClick", ""},
        NamedMember{"bt_shop_controller", Kind::Event, "OnRequestUpdateData", "Component, String"},
        NamedMember{"garage_controller", Kind::Method, "onBackClick", ""},
        NamedMember{"garage_controller", Kind::Method, "onDataChanged", ""},
        NamedMember{"garage_controller", Kind::Event, "onGarageEnable", ""},
        NamedMember{"garage_controller", Kind::Event, "onGarageDisable", ""},
        NamedMember{"GarageSkateboardController", Kind::Event, "onRequestUpdateBoardPrefab", "Component, String"},
        NamedMember{"GarageSkateboardController", Kind::Field, "board_prefab", ""},
        NamedMember{"GarageSkateboardController", Kind::Method, "UpdateStats", "Template, Boolean"},
        NamedMember{"GarageCharactorController", Kind::Field, "onRequestUpdateCharactorPrefab", ""},
        NamedMember{"GarageCharactorController", Kind::Field, "charactor_prefab", ""},
        NamedMember{"GarageCharactorController", Kind::Method, "UpdateStats", "Template, Boolean"},
        NamedMember{"skateboard_highligh_controller", Kind::Method, "Highlight", ""},
        NamedMember{"skateboard_highligh_controller", Kind::Field, "highlight", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name + std::to_string(info.index); });

}  // namespace
