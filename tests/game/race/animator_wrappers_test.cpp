// The animator wrappers: their operations reach the animator by the controller's names (with the
// racer character's doubled and negated writes), the animation events raise their callbacks in the
// table's order, the camera and item wrappers do their step before playing, a wrapper without an
// animator warns once and does nothing, and every authored controller carries what its wrapper names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/reflect/delegate.h"
#include "engine/reflect/type_builder.h"
#include "game/race/anim_wrappers/camera_wrapper_finish_animator_wrapper.h"
#include "game/race/anim_wrappers/item_item_animator_wrapper.h"
#include "game/race/anim_wrappers/jump_anim_wrapper.h"
#include "game/race/anim_wrappers/player_animator_wrapper.h"
#include "game/race/anim_wrappers/player_male03_character_animator_wrapper.h"
#include "game/race/anim_wrappers/roulette_roulette_animator_wrapper.h"
#include "game/race/anim_wrappers/skateboard_prefab_skateboard_animator_wrapper.h"
#include "game/race/anim_wrappers/stickman_heads_sphere_player_animator_wrapper.h"
#include "tests/support/component_test.h"
#include "tests/support/named_members.h"

namespace skate {
namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::LogLevel;
using engine::Value;

// Notes the animator's state when its object is switched on (the item's effect object).
class StateWhenShown : public engine::Behaviour {
  SKATE_TYPE(StateWhenShown, engine::Behaviour)
 public:
  // Set before the object is shown; while it is null, nothing is noted.
  engine::Ref<Animator> watched;
  std::string seen;

 protected:
  // Runs inside the call that activates the object, so it catches the state before the caller goes
  // on to its next step.
  void OnEnable() override {
    if (watched) seen = watched->GetCurrentAnimatorStateInfo(0).name;
  }
};

}  // namespace
}  // namespace skate

// The unnamed namespace is closed before this line and opened again after it, because the
// registration stands at global scope and uses the qualified name.
SKATE_REGISTER_TYPE(skate::StateWhenShown)

namespace skate {
namespace {

const char* const kCharacter = "models/animators/Character.json";

// Reaches the wrappers through the reflection data, by member name, as well as directly. Tests
// build a wrapper with Wrapped, drive it with Call and read the effect from the animator or from
// the recorded order of callbacks.
class AnimatorWrapperTest : public testing::ComponentTest {
 protected:
  // A wrapper on an object that carries an animator running `controller`.
  template <class W>
  W& Wrapped(AnimatorController* controller, const std::string& name = "Model") {
    // The animator goes on before the wrapper and the object stays off meanwhile, so a wrapper
    // that looks for its animator on creation finds one with its controller in place.
    engine::SceneObject& o = Make(name);
    o.SetActive(false);
    // Overwritten by each call: after a second Wrapped this points to the newer animator.
    animator = o.AddComponent<Animator>();
    animator->runtimeAnimatorController = controller;
    W& w = *o.AddComponent<W>();
    o.SetActive(true);
    return w;
  }
  AnimatorController* Authored(const std::string& path) {
    return world().assets().Load<AnimatorController>(path);
  }

  // Looks the method up on the wrapper's runtime type, so one helper serves every wrapper class.
  static Value Call(engine::Component& w, const std::string& method, std::initializer_list<Value> args = {}) {
    const engine::MethodInfo* m = w.type()->FindMethod(method);
    if (!m) {
      // Not a fatal assertion, since those need a function returning void. The test is marked as
      // failed and goes on with an empty value.
      ADD_FAILURE() << w.type()->name() << " has no " << method;
      return Value();
    }
    return m->Invoke(&w, args);
  }
  // Appends the callback's name to `order` whenever it is raised.
  void Listen(engine::Component& w, const std::string& callback) {
    // For callbacks declared as events. Those that are fields of the wrapper go through
    // ListenWired instead.
    const engine::EventInfo* e = w.type()->FindEvent(callback);
    ASSERT_NE(e, nullptr) << callback;
    // The handler keeps its own copy of the name, so one list can tell several callbacks apart.
    e->add(&w, engine::DynamicHandler::Base([this, callback](std::span<const Value>) { order.push_back(callback); }));
  }
  void ListenWired(engine::Component& w, const std::string& field) {
    const engine::FieldInfo* f = w.type()->FindField(field);
    // The field must exist and also be a wired event; an ordinary field has no such accessor.
    ASSERT_TRUE(f && f->wiredEvent) << field;
    f->wiredEvent(&w)->AddVoidListener([this, field] { order.push_back(field); });
  }

  Animator* animator = nullptr;
  // Shared by the listeners of one test, and so shows the order across callbacks and not just
  // their counts.
  std::vector<std::string> order;
};

// The value passed to the setter and the one the animator must then hold, which differ where the
// wrapper converts.
struct FloatWrite {
  const char* setter;
  const char* getter;
  const char* parameter;
  float given;
  float stored;
};

class CharacterFloatWrites : public AnimatorWrapperTest, public ::testing::WithParamInterface<FloatWrite> {};

TEST_P(CharacterFloatWrites, StoreWhatTheBlendTreeExpects) {
  const FloatWrite& c = GetParam();
  auto& w = Wrapped<Player_male03_Character_AnimatorWrapper>(Authored(kCharacter));
  // DriftZ is doubled, 0.5 to 1.0, AngleDelta changes sign, 0.3 to -0.3, and DriftX passes through
  // unchanged.
  Call(w, c.setter, {Value(c.given)});
  EXPECT_FLOAT_EQ(animator->GetFloat(c.parameter), c.stored);
  // The conversion is not undone on reading, so setting DriftZ to what its getter returned would
  // double it again, from 1.0 to 2.0.
  EXPECT_FLOAT_EQ(Call(w, c.getter).asFloat(), c.stored) << "the getter reads the parameter as stored";
}

INSTANTIATE_TEST_SUITE_P(Character, CharacterFloatWrites,
                         ::testing::Values(FloatWrite{"SetDriftZ", "GetDriftZ", "DriftZ", 0.5f, 1.0f},
                                           FloatWrite{"SetAngleDelta", "GetAngleDelta", "AngleDelta", 0.3f, -0.3f},
                                           FloatWrite{"SetDriftX", "GetDriftX", "DriftX", 0.4f, 0.4f}));

TEST_F(AnimatorWrapperTest, ParametersAndTriggersOfEveryKindReachTheAnimator) {
  auto& w = Wrapped<Player_male03_Character_AnimatorWrapper>(Authored(kCharacter));
  Call(w, "SetIsJumping", {Value(true)});
  Call(w, "SetWinType", {Value(3)});
  Call(w, "SetFinish");
  EXPECT_TRUE(animator->GetBool("IsJumping"));
  EXPECT_TRUE(Call(w, "GetIsJumping").asBool());
  EXPECT_EQ(Call(w, "GetWinType").asInt(), 3);
  // A trigger can be read like a bool. No frame runs between setting and reading it, so no
  // transition has used it up.
  EXPECT_TRUE(animator->GetBool("Finish")) << "the trigger is set";
  Call(w, "ResetFinish");
  EXPECT_FALSE(animator->GetBool("Finish"));
  // A parameter missing from the controller would be expected to leave a trace here.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Method and state are listed separately because the method name cannot be turned back into the
// state: spaces and hyphens both became underscores.
struct PlayName {
  const char* method;
  const char* state;
};

class CharacterPlayNames : public AnimatorWrapperTest, public ::testing::WithParamInterface<PlayName> {};

TEST_P(CharacterPlayNames, GiveTheAnimatorTheStateAsItStands) {
  auto& w = Wrapped<Player_male03_Character_AnimatorWrapper>(Authored(kCharacter));
  // The state is current as soon as the call returns, without a frame in between.
  Call(w, GetParam().method);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Character, CharacterPlayNames,
    ::testing::Values(PlayName{"Play_Base_Layer_Character_JumpMiddle_Last", "Character_JumpMiddle-Last"},
                      PlayName{"Play_Base_Layer_Blend_Tree_0", "Blend Tree 0"},
                      PlayName{"Play_Base_Layer_Character_GarageToLobby_0", "Character_GarageToLobby 0"},
                      PlayName{"Play_Base_Layer_Character_Drift_L", "Character_Drift_L"}));

TEST_F(AnimatorWrapperTest, TheCharacterHasAPlayMethodForEachOfItsSixtySixStates) {
  const engine::TypeInfo* t = Player_male03_Character_AnimatorWrapper::StaticType();
  int plays = 0;
  // A search limited to position 0 acts as a prefix test, and its true or false is added as 1 or
  // 0. Adding or removing a state means changing the number below.
  for (const engine::MethodInfo& m : t->declaredMethods()) plays += m.name.rfind("Play_Base_Layer_", 0) == 0;
  EXPECT_EQ(plays, 66);
}

TEST_F(AnimatorWrapperTest, ASharedEventRaisesTheBlendTreeCallbackThenTheDriftStates) {
  auto& w = Wrapped<Player_male03_Character_AnimatorWrapper>(Authored(kCharacter));
  Call(w, "onDriftR");  // nothing subscribed: nothing happens
  // Subscribed in the opposite order to the one expected, so the result proves that the wrapper's
  // order decides and not that of subscription.
  Listen(w, "Base_Layer_Character_Drift_R_onDriftR");
  Listen(w, "Base_Layer_Blend_Tree_onDriftR");
  // Belongs to another event and must stay out of the list.
  Listen(w, "Base_Layer_Character_BoardStart_R_onStart");
  Call(w, "onDriftR");
  EXPECT_EQ(order, (std::vector<std::string>{"Base_Layer_Blend_Tree_onDriftR", "Base_Layer_Character_Drift_R_onDriftR"}));

  // The animation itself calls the method when its event time passes.
  order.clear();
  // The same two callbacks must now come from playback, with no direct call to the event method.
  Call(w, "Play_Base_Layer_Character_Drift_R");
  // Long enough to pass the event time once; a second pass would double the list.
  Seconds(0.6f);
  EXPECT_EQ(order, (std::vector<std::string>{"Base_Layer_Blend_Tree_onDriftR", "Base_Layer_Character_Drift_R_onDriftR"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the wrapper receives the animation event";
}

TEST_F(AnimatorWrapperTest, TheFinishCameraSwitchesItsAnimatorOnBeforePlaying) {
  auto& w = Wrapped<CameraWrapper_finish_AnimatorWrapper>(Authored("models/animators/finish.json"), "CameraWrapper");
  // One frame passes with the animator off, so the wrapper's own first-frame work cannot be what
  // switches it on again.
  animator->setEnabled(false);
  Frame();
  Listen(w, "Base_Layer_finish_camera_finish_camera_end");
  Call(w, "Play_Base_Layer_finish_camera");
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "finish_camera");
  // Time for the whole shot. The list compared next has one entry, so the event does not repeat.
  Seconds(3.6f);
  EXPECT_EQ(order, std::vector<std::string>{"Base_Layer_finish_camera_finish_camera_end"}) << "once, at the shot's end";
}

TEST_F(AnimatorWrapperTest, TheItemShowsItsEffectBeforeTheConsumeAnimationStarts) {
  auto& w = Wrapped<Item_Item_AnimatorWrapper>(Authored("models/animators/Item.json"), "Item");
  engine::SceneObject& fx = Make("fx", &w.sceneObject());
  // Off before the probe is added, so its OnEnable waits until the wrapper shows the effect.
  fx.SetActive(false);
  auto* probe = fx.AddComponent<StateWhenShown>();
  probe->watched = animator;
  w.fx = &fx;
  Listen(w, "Base_Layer_Item_consume_consume_end");

  // Two steps happen inside this call, showing the effect and starting the animation. The probe
  // sees the state between them, which could not be observed after the call returns.
  Call(w, "Play_Base_Layer_Item_consume");
  EXPECT_TRUE(fx.activeSelf());
  EXPECT_EQ(probe->seen, "Item_Rotate") << "the effect was shown while the item still rotated";
  // By now the second step has been taken as well.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Item_consume");
  Seconds(0.5f);
  EXPECT_EQ(order, std::vector<std::string>{"Base_Layer_Item_consume_consume_end"});
}

TEST_F(AnimatorWrapperTest, TheWheelRelaysItsSegmentsThroughEditorWiredEvents) {
  auto& w = Wrapped<roulette_roulette_AnimatorWrapper>(Authored("models/animators/roulette.json"), "roulette");
  // These callbacks are fields of the wrapper, hence the other listening helper.
  for (const char* e : {"Base_Layer_roulette_running_onX2", "Base_Layer_roulette_running_onX3",
                        "Base_Layer_roulette_running_onX4"})
    ListenWired(w, e);
  // Stopping before the turn is complete keeps a second ×2 out of the list.
  Seconds(1.3f);  // the running wheel passes ×2, ×3, ×4 and ×3 again in one 1.6 s turn
  // Three listeners give four entries because the ×3 relay is raised twice in the turn.
  EXPECT_EQ(order, (std::vector<std::string>{"Base_Layer_roulette_running_onX2", "Base_Layer_roulette_running_onX3",
                                             "Base_Layer_roulette_running_onX4", "Base_Layer_roulette_running_onX3"}));
}

TEST_F(AnimatorWrapperTest, TheRunnerWrappersRelayTheirJumpEvents) {
  auto& stickman = Wrapped<Stickman_heads_sphere_Player_AnimatorWrapper>(Authored("models/animators/Player.json"));
  Listen(stickman, "Base_Layer_Jump_JumpEvent");
  // Set before the jump and read after it, so playing the state must leave the parameter alone.
  Call(stickman, "Setspeed", {Value(2.0f)});
  Call(stickman, "Play_Base_Layer_Jump");
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(Call(stickman, "Getspeed").asFloat(), 2.0f);

  auto& player = Wrapped<Player_AnimatorWrapper>(Authored("models/animators/PlayerRelay.json"));
  // The second Wrapped call has moved the fixture's pointer on to this wrapper's animator.
  player.animator = animator;  // never looked up: the scene sets it
  Listen(player, "Base_Layer_Jump_JumpEvent");
  Call(player, "Play_Base_Layer_Jump");
  Seconds(0.4f);
  // Both runners append the same name to one list: one entry from each jump, the first not raised
  // again during the second.
  EXPECT_EQ(order, (std::vector<std::string>{"Base_Layer_Jump_JumpEvent", "Base_Layer_Jump_JumpEvent"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Three wrappers built in the same way differ in when, if at all, they pick up the animator beside
// them.
TEST_F(AnimatorWrapperTest, LookUpHappensAtCreationAtTheFirstFrameOrNever) {
  AnimatorController* c = Authored(kCharacter);
  auto& atCreation = Wrapped<Player_male03_Character_AnimatorWrapper>(c);
  // Checked before any frame has run.
  EXPECT_EQ(atCreation.animator.get(), animator) << "found when the object was created";

  // The character's controller is good enough here, since nothing is played and just the lookup is
  // tested.
  auto& board = Wrapped<Skateboard_prefab_Skateboard_AnimatorWrapper>(c);
  EXPECT_EQ(board.animator.get(), nullptr) << "looked up only at the first frame";
  Frame();
  EXPECT_EQ(board.animator.get(), animator);

  auto& never = Wrapped<Player_AnimatorWrapper>(c);
  Frame();
  // Code that creates this wrapper has to assign the animator itself, even when both are on one
  // object.
  EXPECT_EQ(never.animator.get(), nullptr) << "an animator on the object is not taken";
}

TEST_F(AnimatorWrapperTest, AWrapperWithoutAnimatorWarnsOnceAndDoesNothing) {
  // Built without Wrapped, which would add an animator.
  engine::SceneObject& o = Make("Bare");
  auto& w = *o.AddComponent<Player_male03_Character_AnimatorWrapper>();
  Frame();
  Call(w, "SetDriftZ", {Value(0.5f)});
  Call(w, "SetFinish");
  Call(w, "Play_Base_Layer_Character_Stop");
  // Getters fall back to zero and false instead of failing.
  EXPECT_FLOAT_EQ(Call(w, "GetDriftZ").asFloat(), 0.0f);
  EXPECT_FALSE(Call(w, "GetIsJumping").asBool());
  // The frame and the five calls share a single warning, so a wrapper without an animator does not
  // flood the log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("[Player_male03_Character_AnimatorWrapper] No animator on 'Bare'"));
}

TEST_F(AnimatorWrapperTest, TheJumpRelayCallsItsWiredEventWhenSet) {
  engine::SceneObject& o = Make("Character");
  auto& relay = *o.AddComponent<JumpAnimWrapper>();
  // Called directly with no listener, which must be harmless; the later call goes by name, the way
  // an animation event arrives.
  relay.onJump();  // nothing wired: nothing happens
  int jumps = 0;
  relay.callJump.AddListener([&jumps] { ++jumps; });
  Call(relay, "onJump");
  EXPECT_EQ(jumps, 1);
}

// Each authored controller has every parameter (of its kind) and state its wrapper names, and its
// animation events call only the wrapper's relays, each at least once.
struct AuthoredController {
  const char* path;
  // A function and not the table itself, so the table is first asked for inside the test and not
  // while the parameter list is being built.
  const AnimatorWrapperTable& (*table)();
};

class AuthoredControllers : public AnimatorWrapperTest, public ::testing::WithParamInterface<AuthoredController> {};

TEST_P(AuthoredControllers, CarryWhatTheirWrapperNames) {
  AnimatorController* c = Authored(GetParam().path);
  // Fatal, because everything below reads from the controller.
  ASSERT_NE(c, nullptr);
  const AnimatorWrapperTable& table = GetParam().table();
  EXPECT_EQ(c->layerName, table.layer);
  using PT = engine::AnimatorControllerParameterType;
  // Indexed by the table's own kind, so this order has to match the order of that enumeration:
  // Float, Int, Bool, Trigger.
  const PT kinds[] = {PT::Float, PT::Int, PT::Bool, PT::Trigger};
  for (const WrapperParameter& p : table.parameters) {
    int i = c->FindParameter(p.name);
    // Has to stop the test: a result of -1 would turn into a huge index on the next line.
    ASSERT_GE(i, 0) << p.name;
    EXPECT_EQ(c->parameters[static_cast<size_t>(i)].parameterType, kinds[static_cast<int>(p.kind)]) << p.name;
  }
  // The loop finds what the table names; equal counts then show that the controller has no further
  // parameters. States get no such count, so a controller may hold more of them.
  EXPECT_EQ(c->parameters.size(), table.parameters.size());
  for (const WrapperState& s : table.states) EXPECT_GE(c->FindState(s.name), 0) << s.name;
  // Names are kept with repeats, as the same function may be called from several events, like the
  // wheel's ×3.
  std::vector<std::string> called;
  for (const engine::AnimatorState& s : c->states)
    for (const engine::AnimationEvent& e : s.events) called.push_back(e.functionName);
  // Together with the loop after it this compares both directions: an event without a relay would
  // go nowhere, and a relay without an event would never raise its callbacks.
  for (const std::string& fn : called) {
    bool relayed = false;
    for (const WrapperRelay& r : table.relays) relayed = relayed || r.function == fn;
    EXPECT_TRUE(relayed) << fn << " reaches no relay";
  }
  for (const WrapperRelay& r : table.relays)
    EXPECT_NE(std::find(called.begin(), called.end(), r.function), called.end()) << r.function << " is never called";
  // Loading the controller must not have logged anything either.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

// A new wrapper needs its controller and table added here, or their agreement goes unchecked.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, AuthoredControllers,
    ::testing::Values(AuthoredController{kCharacter, &Player_male03_Character_AnimatorWrapper::Table},
                      AuthoredController{"models/animators/Skateboard.json",
                                         &Skateboard_prefab_Skateboard_AnimatorWrapper::Table},
                      AuthoredController{"models/animators/finish.json", &CameraWrapper_finish_AnimatorWrapper::Table},
                      AuthoredController{"models/animators/Item.json", &Item_Item_AnimatorWrapper::Table},
                      AuthoredController{"models/animators/roulette.json", &roulette_roulette_AnimatorWrapper::Table},
                      AuthoredController{"models/animators/Player.json",
                                         &Stickman_heads_sphere_Player_AnimatorWrapper::Table},
                      AuthoredController{"models/animators/PlayerRelay.json", &Player_AnimatorWrapper::Table}));

using testing::MemberKind;
using testing::NamedMember;

// Guards names that other code looks up as strings: renaming a member would still compile but
// break those lookups.
class WrappersReachedByName : public ::testing::TestWithParam<NamedMember> {};

// The last entry of a row lists the parameter types under their reflected names, such as "Single"
// for a float; it is empty for fields and for methods without parameters.
TEST_P(WrappersReachedByName, WithItsParameterTypes) { testing::ExpectReachableByName(GetParam()); }

// What the node adapters and the reward wheel's screen reach.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, WrappersReachedByName,
    ::testing::Values(
        NamedMember{"CameraWrapper_finish_AnimatorWrapper", MemberKind::Event,
                    "Base_Layer_finish_camera_finish_camera_end", ""},
        NamedMember{"CameraWrapper_finish_AnimatorWrapper", MemberKind::Method, "Play_Base_Layer_finish_camera", ""},
        NamedMember{"Player_male03_Character_AnimatorWrapper", MemberKind::Event,
                    "Base_Layer_Character_BoardStart_R_onStart", ""},
        NamedMember{"Player_male03_Character_AnimatorWrapper", MemberKind::Event,
                    "Base_Layer_Character_Drift_L_onDriftL", ""},
        NamedMember{"Player_male03_Character_AnimatorWrapper", MemberKind::Event,
                    "Base_Layer_Character_Drift_R_onDriftR", ""},
        NamedMember{"Player_male03_Character_AnimatorWrapper", MemberKind::Method, "SetDriftX", "Single"},
        NamedMember{"Player_male03_Character_AnimatorWrapper", MemberKind::Method, "SetWinType", "Int32"},
        NamedMember{"Player_male03_Character_AnimatorWrapper", MemberKind::Method, "SetDizzy", "Boolean"},
        NamedMember{"Player_male03_Character_AnimatorWrapper", MemberKind::Method, "ResetRotateJump", ""},
        NamedMember{"Skateboard_prefab_Skateboard_AnimatorWrapper", MemberKind::Method, "SetRotate", ""},
        NamedMember{"Item_Item_AnimatorWrapper", MemberKind::Field, "fx", ""},
        NamedMember{"roulette_roulette_AnimatorWrapper", MemberKind::Field, "Base_Layer_roulette_running_onX3", ""},
        NamedMember{"roulette_roulette_AnimatorWrapper", MemberKind::Field, "animator", ""},
        NamedMember{"Stickman_heads_sphere_Player_AnimatorWrapper", MemberKind::Method, "Seth", "Single"},
        NamedMember{"Player_AnimatorWrapper", MemberKind::Method, "Base_Layer_Jump_JumpEvent_Event", ""},
        NamedMember{"JumpAnimWrapper", MemberKind::Method, "onJump", ""},
        NamedMember{"JumpAnimWrapper", MemberKind::Field, "callJump", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name; });

}  // namespace
}  // namespace skate
