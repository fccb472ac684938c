// The members of the widgets, the loading screen, the delayed visibility, the timed elements, the
// sound player, the haptics, the race screen's controls, the model swap and the racer's player data
// that scenes, node adapters and the race data center reach by name: a rename here silently unwires
// authored data.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/named_members.h"

namespace {

using skate::testing::MemberKind;
using Kind = MemberKind;
using skate::testing::NamedMember;

// Each case is one row of the table below: a type name, the kind of member, the member's name and
// its parameter types as text. The fixture keeps no state, since a row holds what its check needs,
// so the cases do not lean on each other or on their order. A row such as VibrateController,
// Method, Vibrate with "List<Int64>, Int32" stands for one overload, not for the name as a whole.
class PresentationReachedByName : public ::testing::TestWithParam<NamedMember> {};

// The row is looked up by text and not through the C++ member itself. Renaming a member in its
// class therefore still compiles here, and the mismatch shows only when this test runs. When a row
// fails after an intended rename, the data that uses the old name has to change along with the
// row; changing the row alone makes the test pass while that data still asks for the old name.
TEST_P(PresentationReachedByName, WithItsParameterTypes) { skate::testing::ExpectReachableByName(GetParam()); }

// Spelling and case follow each class, as with SetFill and setFill. Events and methods carry their
// parameter types, while the field rows leave that text empty. Overloads need a row each:
// MessageController has show with a String and show with nothing. The last argument builds the
// test's name from type, member and row index, giving MessageController_show21 and
// MessageController_show22; without the index the two would clash, and gtest requires unique
// names. A row added in the middle shifts the numbers of those after it, which matters to filters
// that name a single case.
INSTANTIATE_TEST_SUITE_P(
    Presentation, PresentationReachedByName,
    ::testing::Values(NamedMember{"ImageFillHandler", Kind::Method, "SetFill", "Single"},
                      NamedMember{"LettraTextHandler", Kind::Method, "SetText", "String"},
                      NamedMember{"ClickThrough_OneTimeButton", Kind::Field, "OnClickOnce", ""},
                      NamedMember{"ClickThrough_OneTimeButton", Kind::Field, "clickID", ""},
                      NamedMember{"RatingStars", Kind::Method, "SetRating", "Int32"},
                      NamedMember{"RatingStars", Kind::Method, "SetStarCount", "Int32"},
                      NamedMember{"FullscreenImage", Kind::Field, "scaleMode", ""},
                      NamedMember{"RandomSingleEvent", Kind::Method, "TryRandom", ""},
                      NamedMember{"ButtonLockController", Kind::Method, "LockButton", ""},
                      NamedMember{"CheckObjectActiveCondition", Kind::Method, "CheckActive", ""},
                      NamedMember{"LoadingScreenController", Kind::Method, "Lock", "SceneObject"},
                      NamedMember{"LoadingScreenController", Kind::Method, "Unlock", "SceneObject"},
                      NamedMember{"LoadingScreenController", Kind::Method, "LockSecondary", "SceneObject"},
                      NamedMember{"LoadingScreenController", Kind::Method, "UnlockSecondary", "SceneObject"},
                      NamedMember{"LoadingScreenController", Kind::Event, "OnPrimaryLoadCompleted", ""},
                      NamedMember{"ObjectVisibilityHandler", Kind::Method, "Show", ""},
                      NamedMember{"ObjectVisibilityHandler", Kind::Method, "Hide", ""},
                      NamedMember{"ObjectVisibilityHandler", Kind::Event, "OnVisibilityChanged", "Boolean"},
                      NamedMember{"cooldown_controller", Kind::Method, "Active", ""},
                      NamedMember{"cooldown_controller", Kind::Field, "onStart", ""},
                      NamedMember{"cooldown_controller", Kind::Field, "onProcess", ""},
                      NamedMember{"MessageController", Kind::Method, "show", "String"},
                      NamedMember{"MessageController", Kind::Method, "show", ""},
                      NamedMember{"AudioManager", Kind::Method, "SetSFXEnabled", "Boolean"},
                      NamedMember{"AudioManager", Kind::Method, "SetMusicEnabled", "Boolean"},
                      NamedMember{"AudioManager", Kind::Method, "PlaySoundMove", "Single"},
                      NamedMember{"AudioManager", Kind::Method, "Play", "String"},
                      NamedMember{"AudioManager", Kind::Method, "PauseAll", ""},
                      NamedMember{"AudioManager", Kind::Field, "sounds", ""},
                      NamedMember{"ChildPrefabReplacer", Kind::Method, "ReplaceChild", "Template"},
                      NamedMember{"ChildPrefabReplacer", Kind::Field, "onPrefabChanged", ""},
                      NamedMember{"player_data_controller", Kind::Method, "UpdateStats", "Data, Boolean"},
                      NamedMember{"player_data_controller", Kind::Event, "onUpdateComplete", ""},
                      NamedMember{"player_data_controller", Kind::Event, "OnRequestUpdateData", "Component, String"},
                      NamedMember{"player_data_controller", Kind::Field, "_data", ""},
                      NamedMember{"VibrateController", Kind::Method, "Vibrate", ""},
                      NamedMember{"VibrateController", Kind::Method, "Vibrate", "Int64"},
                      NamedMember{"VibrateController", Kind::Method, "Vibrate", "List<Int64>, Int32"},
                      NamedMember{"VibrateController", Kind::Method, "Cancel", ""},
                      NamedMember{"VibrateController", Kind::Method, "Soft", ""},
                      NamedMember{"VibrateController", Kind::Method, "Fail", ""},
                      NamedMember{"settings_ui_controller", Kind::Method, "UpdateStats", "Data, Boolean"},
                      NamedMember{"settings_ui_controller", Kind::Field, "_OnRequestUpdateData", ""},
                      NamedMember{"nitro_controller", Kind::Method, "UpdateStats", "Data, Boolean"},
                      NamedMember{"nitro_controller", Kind::Method, "Active", ""},
                      NamedMember{"nitro_controller", Kind::Field, "requestUpdate", ""},
                      NamedMember{"ui_road_progress_controller", Kind::Method, "setFill", "Single"},
                      NamedMember{"TriggerJoystick", Kind::Event, "trigger_joystick", "Vector2"},
                      NamedMember{"TriggerDisableRaycast", Kind::Field, "disableDuration", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name + std::to_string(info.index); });

}  // namespace
