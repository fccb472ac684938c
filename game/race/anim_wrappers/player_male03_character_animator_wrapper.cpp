/*
 * Describes the racer character's animator as data: how it is looked up, its parameters, its
 * states and its animation events. The constructor hands the table to the base class and Bind
 * registers names from the same table, so a new state or parameter is added in one place. Events
 * travel from a relay, the method a clip calls, to the callbacks listed for it.
 */
#include "game/race/anim_wrappers/player_male03_character_animator_wrapper.h"

namespace skate {

const AnimatorWrapperTable& Player_male03_Character_AnimatorWrapper::Table() {
  using K = WrapperParameterKind;
  // The third value of a parameter is the factor applied by its setter: 0.5 given for DriftZ is
  // stored as 1.0, and 30 given for AngleDelta as -30. DriftX names no factor. State names must
  // match the controller letter for letter, including the spaces and hyphen in
  // "Character_GarageToLobby 0", "Character_PartsUpgrade_5 1" and "Character_JumpMiddle-Last"; the
  // first two differ from a sibling state only by that ending. The three relays cover all five
  // callbacks: two for onDriftR, two for onDriftL and one for onStart.
  static const AnimatorWrapperTable table{
      .lookup = AnimatorLookup::AtCreation,
      // The controller's blend tree reads DriftZ at twice the drift and AngleDelta against the sign of
      // the steering: the setters take the plain values and store what the tree expects.
      .parameters = {{"DriftX", K::Float}, {"DriftZ", K::Float, 2.0f}, {"AngleDelta", K::Float, -1.0f},
                     {"RotateJump", K::Trigger}, {"Finish", K::Trigger}, {"IsBoardStart", K::Bool},
                     {"IsJumping", K::Bool}, {"IsFalling", K::Bool}, {"Dizzy", K::Bool}, {"WinType", K::Int},
                     {"LoseType", K::Int}},
      .states = {{"Blend Tree"}, {"Character_BoardSpeed1_R"}, {"Character_BoardSpeed2_R"},
                 {"Character_BoardStart_R"}, {"Character_Drift_R"}, {"Character_Drift_L"},
                 {"Character_Jump2_R"}, {"Character_Jump_R"}, {"Character_Spin_R"}, {"Character_BoardSpeed0_R"},
                 {"Character_RotateJump2"}, {"Character_RotateJump"}, {"Character_Stop"},
                 {"Character_Defeated3"}, {"Character_Defeated2"}, {"Character_Defeated"},
                 {"Character_Victory"}, {"Character_Victory2"}, {"Character_Victory3"}, {"Character_Victory4"},
                 {"Character_Victory5"}, {"Gallery_03"}, {"Gallery_02"}, {"Gallery_01"},
                 {"Character_JumpLast"}, {"Character_JumpMiddle"}, {"Character_JumpStart"},
                 {"Character_JumpMiddle-Last"}, {"shadow_skin_idle"}, {"Character_ShopIdle"},
                 {"Character_Garage_StandIdle"}, {"Character_GarageToLobby"}, {"Character_PartsUpgrade_1"},
                 {"Character_GarageToLobby 0"}, {"Character_PartsUpgrade_5"}, {"Character_PartsUpgrade_2"},
                 {"Character_PartsUpgrade_3"}, {"Character_PartsUpgrade_4"}, {"Character_EnterGarage_1"},
                 {"Character_BoardSpeed0_5_R"}, {"Character_BoardSpeed1_5_R"}, {"Character_BoardSpeed2_5_R"},
                 {"Character_Garage_PutBoard"}, {"Character_Garage_PickBoard"}, {"Character_PartsUpgrade_5 1"},
                 {"Character_Garage_Change_3"}, {"Character_Garage_Change_female1"},
                 {"Character_Garage_Change_female2"}, {"Character_Garage_Change_female3"},
                 {"Character_Garage_Change_male1"}, {"Character_Garage_Change_male2"},
                 {"Character_Garage_Change_male3"}, {"Character_Garage_Change_zumo"},
                 {"Character_Garage_Change_panda"}, {"Character_Garage_Change_teddybear"}, {"Character_Dizzy"},
                 {"Character_Skill_TwistFlip"}, {"Character_Skill_Spin"}, {"Character_Skill_SideFlip"},
                 {"Character_Skill_Jump"}, {"Character_Skill_HoldBoard"}, {"Character_Skill_Flip"},
                 {"Character_Skill_BackFlip"}, {"Character_Bar_1"}, {"Character_Bar_2"}, {"Blend Tree 0"}},
      .callbacks = {"Base_Layer_Blend_Tree_onDriftR", "Base_Layer_Blend_Tree_onDriftL",
                    "Base_Layer_Character_BoardStart_R_onStart", "Base_Layer_Character_Drift_R_onDriftR",
                    "Base_Layer_Character_Drift_L_onDriftL"},
      // The blend tree and the drift state share their drift events: one method raises both.
      .relays = {{"onDriftR", {"Base_Layer_Blend_Tree_onDriftR", "Base_Layer_Character_Drift_R_onDriftR"}},
                 {"onDriftL", {"Base_Layer_Blend_Tree_onDriftL", "Base_Layer_Character_Drift_L_onDriftL"}},
                 {"onStart", {"Base_Layer_Character_BoardStart_R_onStart"}}},
  };
  return table;
}

// Adds nothing to the table's entries, so whatever is missing there is not registered here either.
void Player_male03_Character_AnimatorWrapper::Bind(engine::TypeBuilder<Player_male03_Character_AnimatorWrapper>& t) {
  BindTable(t, Table());
}

SKATE_REGISTER_TYPE(Player_male03_Character_AnimatorWrapper)

}  // namespace skate
