// The Listener shape: the gates, the target look-up and its warnings, the element count, conversion
// and call failures, the Listeners that depart from the shape, and the bus's guards (a cycle of
// names, a node destroyed while a crowded key is being delivered).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/behaviours/zivo_counter_move.h"
#include "game/behaviours/zivo_look.h"
#include "game/foundation/event_graph/event_manager.h"
#include "game/foundation/global_speed/global_speed_manager.h"
#include "game/foundation/global_speed/update_global_speed.h"
#include "engine/services/scripted/scripted_services.h"
#include "game/foundation/pool/pool_manager.h"
#include "game/presentation/board_details.h"
#include "game/presentation/garage/ui_details_controller.h"
#include "game/presentation/vibrate_controller.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/camera/zivo_camera_auto_backwalk.h"
#include "game/presentation/widgets/lettra_text_handler.h"
#include "game/race/race_data_center.h"
#include "game/services/max_instances.h"
#include "tests/game/adapters/adapter_fixture.h"

namespace {

using engine::LogLevel;
using engine::MakeArgs;
using engine::Value;
using skate::testing::NodeFields;

// A component of a class derived from the wrapped one.
class CameraCounterMove : public ZIVOCounterMove {
  SKATE_TYPE(CameraCounterMove, ZIVOCounterMove)
};
SKATE_REGISTER_TYPE(CameraCounterMove)

class ListenerAdapterTest : public skate::testing::AdapterTest {
 protected:
  // The log level tells the outcomes apart: warnings for a missing target or too few elements,
  // errors for a failed conversion or call, infos for a completed call. Most tests below use the
  // info lines as proof that the method ran.
  std::vector<std::string> Warnings(std::string_view className) { return LinesOf(className, LogLevel::Warning); }
  std::vector<std::string> Errors(std::string_view className) { return LinesOf(className, LogLevel::Error); }
  std::vector<std::string> Infos(std::string_view className) { return LinesOf(className, LogLevel::Info); }
};

// Runs four listeners, one for each gate, through both states of the flag and of the object,
// sixteen rounds in all. The gate governs only the method call; the node passes the array on in
// each round.
TEST_F(ListenerAdapterTest, TheGateDecidesTheCallAndTheArrayIsReemittedWhatever) {
  struct GateCase {
    const char* listener;
    char gate;
  };
  const GateCase gates[] = {{"ZIVOCounterMove_setAngleChanged_Listener", 'V'},
                            {"ZivoCameraAutoBackwalk_StartBackwalk_Listener", 'R'},
                            {"ZIVOCounterMove_setXChanged_Listener", 'A'},
                            {"GlobalSpeedManager_updateGlobalSpeed_Listener", 'N'}};
  // One target carries all three wrapped components, so a call that does not happen can only be
  // put down to the gate.
  engine::SceneObject& target = Make("Target");
  target.AddComponent<ZIVOCounterMove>();
  target.AddComponent<skate::ZivoCameraAutoBackwalk>();
  target.AddComponent<skate::GlobalSpeedManager>();
  for (const GateCase& g : gates) {
    for (bool flag : {false, true}) {
      for (bool active : {true, false}) {
        SCOPED_TRACE(std::string(g.listener) + (flag ? " flag set" : " flag clear") + (active ? ", active" : ", inactive"));
        // V refuses only an inactive node whose flag is set. R needs both the flag and an active
        // node, A needs an active node whatever the flag, and N calls without condition.
        const bool expected = g.gate == 'V' ? !(flag && !active)
                              : g.gate == 'R' ? flag && active
                              : g.gate == 'A' ? active
                                              : true;
        auto& node = AddListener(g.listener, target, "In", {.eventName = "Out", .onlyWorkOnVisiable = flag});
        // The node is switched off only after AddListener has switched it on, so it has started up
        // and still receives events while inactive. Creating it inactive would test something
        // else.
        node.sceneObject().SetActive(active);
        const auto& out = Record("Out");
        // Earlier rounds use the same listener name, and one of their success lines left in the
        // log would look like a call in this round.
        log.Clear();
        Send("In", MakeArgs({Value(0.5f)}));
        EXPECT_EQ(!Infos(g.listener).empty(), expected);
        ASSERT_EQ(out.size(), 1u);  // re-emitted, called or not
        EXPECT_EQ((*out[0].args)[0], Value(0.5f));
        // The node is destroyed and the bus emptied so that the next round starts with a single
        // node and a single recorder. A node left over would emit on "Out" as well and break the
        // count of one.
        world().DestroyImmediate(&node.sceneObject());
        EventManager::Clear();
      }
    }
  }
}

// With no parameters there is nothing to count or convert, so three unrelated elements and a null
// array lead to the same call. The success line then has no "with ... typed arguments" ending.
TEST_F(ListenerAdapterTest, AParameterlessMethodIsCalledWhateverTheArrayHolds) {
  engine::SceneObject& target = Make("Audio");
  target.AddComponent<skate::AudioManager>();
  AddListener("AudioManager_PlayCoin_Listener", target, "Coin");
  Send("Coin", MakeArgs({Value(1), Value("x"), Value(engine::Vec3(1, 2, 3))}));
  Send("Coin", nullptr);
  EXPECT_EQ(Infos("AudioManager_PlayCoin_Listener"),
            (std::vector<std::string>{"[AudioManager_PlayCoin_Listener] Called method PlayCoin",
                                      "[AudioManager_PlayCoin_Listener] Called method PlayCoin"}));
}

TEST_F(ListenerAdapterTest, TheTargetIsTheParentOfTheNodesParentAndOnlyThatObjectIsSearched) {
  const char* kName = "AudioManager_PlaySoundMove_Listener";
  const std::string kL1 =
      "[AudioManager_PlaySoundMove_Listener] Target object not found! Expected hierarchy: Target -> NodeEvents -> "
      "This Node";
  // No parent at all, then one level under an object at the top.
  AddAdapter(kName, nullptr, {.inputs = {"Move"}}, "Alone");
  engine::SceneObject& top = Make("Top");
  top.AddComponent<skate::AudioManager>();
  // This node's parent does carry an AudioManager, but the node has no grandparent, so the look-up
  // stops before any component is searched for.
  AddAdapter(kName, &top, {.inputs = {"Move"}}, "DirectlyUnder");
  Send("Move", MakeArgs({Value(10.0f)}));
  // The one event reaches both nodes, hence two equal warnings.
  EXPECT_EQ(Warnings(kName), (std::vector<std::string>{kL1, kL1}));
  EXPECT_TRUE(Infos(kName).empty());

  // Two levels down from an object without the component: its child holds one, which is not searched.
  EventManager::Clear();
  log.Clear();
  engine::SceneObject& empty = Make("Empty");
  // The AudioManager sits on a child of the target, so finding it would mean that the search goes
  // down the hierarchy.
  Make("Child", &empty).AddComponent<skate::AudioManager>();
  AddListener(kName, empty, "Move");
  Send("Move", MakeArgs({Value(10.0f)}));
  EXPECT_EQ(Warnings(kName),
            std::vector<std::string>{"[AudioManager_PlaySoundMove_Listener] Target object does not have AudioManager!"});
}

// The target's component is looked up at each event and not kept from the node's start, so the
// first event warns and the second succeeds with the same node.
TEST_F(ListenerAdapterTest, ADerivedComponentCountsAndOneAddedLaterIsFoundByTheNextEvent) {
  engine::SceneObject& target = Make("Camera");
  AddListener("ZIVOCounterMove_setXChanged_Listener", target, "X");
  Send("X", MakeArgs({Value(1.0f)}));
  EXPECT_EQ(Warnings("ZIVOCounterMove_setXChanged_Listener").size(), 1u);

  auto* counter = target.AddComponent<CameraCounterMove>();
  // The integer 2 is converted to the Single parameter and arrives as 2.0.
  Send("X", MakeArgs({Value(2)}));
  EXPECT_EQ(counter->inputX(), 2.0f);
  EXPECT_EQ(Infos("ZIVOCounterMove_setXChanged_Listener"),
            std::vector<std::string>{"[ZIVOCounterMove_setXChanged_Listener] Called method setXChanged with 1 typed arguments"});
}

TEST_F(ListenerAdapterTest, TooFewElementsAreReportedWithWhatCame) {
  engine::SceneObject& target = Make("Audio");
  target.AddComponent<skate::AudioManager>();
  AddListener("AudioManager_PlaySoundMove_Listener", target, "Move");
  // A null array and an empty one both count as no elements and give the same warning.
  Send("Move", nullptr);
  Send("Move", MakeArgs({}));
  EXPECT_EQ(Warnings("AudioManager_PlaySoundMove_Listener"),
            (std::vector<std::string>{
                "[AudioManager_PlaySoundMove_Listener] Method PlaySoundMove requires 1 arguments, but got 0",
                "[AudioManager_PlaySoundMove_Listener] Method PlaySoundMove requires 1 arguments, but got 0"}));

  // A data provider takes a component and a field name: the name may be absent, not missing.
  engine::SceneObject& center = Make("DataCenter");
  center.AddComponent<skate::RaceDataCenter>();
  engine::SceneObject& screen = Make("Screen");
  auto* requester = screen.AddComponent<skate::LettraTextHandler>();
  AddListener("RaceDataCenter_UpdateCoin_Listener", center, "Coin");
  // The count is checked before the call is attempted, so a single valid component is still
  // refused.
  Send("Coin", MakeArgs({Value(requester)}));
  EXPECT_EQ(Warnings("RaceDataCenter_UpdateCoin_Listener"),
            std::vector<std::string>{"[RaceDataCenter_UpdateCoin_Listener] Method UpdateCoin requires 2 arguments, but got 1"});
  // An absent element counts toward the two required, and as a text parameter it converts to the
  // empty text, so this call goes through.
  Send("Coin", MakeArgs({Value(requester), Value()}));
  EXPECT_EQ(Infos("RaceDataCenter_UpdateCoin_Listener"),
            std::vector<std::string>{"[RaceDataCenter_UpdateCoin_Listener] Called method UpdateCoin with 2 typed arguments"});
}

// A failure is caught at the listener and logged as an error. It reaches neither the sender nor
// the remaining work of the node, which still emits its own event.
TEST_F(ListenerAdapterTest, ConversionAndCallFailuresAreLoggedAndGoNoFurther) {
  engine::SceneObject& target = Make("Target");
  auto* counter = target.AddComponent<ZIVOCounterMove>();
  target.AddComponent<skate::GlobalSpeedManager>();
  AddListener("ZIVOCounterMove_setXChanged_Listener", target, "X", {.eventName = "AfterX"});
  AddListener("GlobalSpeedManager_applyGlobalSpeed_Listener", target, "Apply");
  const auto& after = Record("AfterX");

  Send("X", MakeArgs({Value(engine::Vec3(1, 2, 3))}));
  Send("X", MakeArgs({Value("fast")}));
  // Both conversions fail before the method is entered, so the component keeps its initial 0.
  EXPECT_EQ(counter->inputX(), 0.0f);
  EXPECT_EQ(Errors("ZIVOCounterMove_setXChanged_Listener"),
            (std::vector<std::string>{
                "[ZIVOCounterMove_setXChanged_Listener] Failed to call method setXChanged: Invalid cast from 'Vector3' "
                "to 'Single'.",
                "[ZIVOCounterMove_setXChanged_Listener] Failed to call method setXChanged: Input string was not in a "
                "correct format."}));
  // Both failed events are still passed on to "AfterX".
  EXPECT_EQ(after.size(), 2u);

  // The method itself fails on an absent object.
  Send("Apply", MakeArgs({Value()}));
  // An absent object converts without failure, as references do, so the text after the colon is
  // the method's own exception. It gets the same "Failed to call method" beginning as a conversion
  // error.
  EXPECT_EQ(Errors("GlobalSpeedManager_applyGlobalSpeed_Listener"),
            std::vector<std::string>{"[GlobalSpeedManager_applyGlobalSpeed_Listener] Failed to call method "
                                     "applyGlobalSpeed: applyGlobalSpeed needs a scene object"});
}

TEST_F(ListenerAdapterTest, ASpawnRequestNeedsItsVectorsAndMakesUpAMissingArgumentArray) {
  engine::SceneObject& target = Make("Pools");
  target.AddComponent<PoolManager>();
  AddListener("PoolManager_Spawn_Hit_Listener", target, "Hit");
  engine::SceneObject& parent = Make("Parent");
  const engine::Quat turn(1, 0, 0, 0);
  // The second element must be a 3D vector, and the number 1.0 cannot become one. The absent last
  // element is no obstacle in itself, as the second request shows.
  Send("Hit", MakeArgs({Value(&parent), Value(1.0f), Value(turn), Value(engine::Vec3(1)), Value()}));
  EXPECT_EQ(Errors("PoolManager_Spawn_Hit_Listener"),
            std::vector<std::string>{"[PoolManager_Spawn_Hit_Listener] Failed to call method Spawn_Hit: Invalid cast "
                                     "from 'Single' to 'Vector3'."});
  // The pool manager's own complaint is missing, which shows that the method was not entered.
  EXPECT_FALSE(log.Contains("Prefab Hit not assigned"));

  // Called (the pool manager has no pools, so it says so) with a fresh empty array.
  Send("Hit", MakeArgs({Value(&parent), Value(engine::Vec3(0)), Value(turn), Value(engine::Vec3(1)), Value()}));
  EXPECT_TRUE(log.Contains("Prefab Hit not assigned in PoolManager pools list."));
  // The manager logs the missing pool and returns normally, so the listener counts the call as a
  // success.
  EXPECT_EQ(Infos("PoolManager_Spawn_Hit_Listener").size(), 1u);
}

TEST_F(ListenerAdapterTest, TheFinishLevelInterstitialIgnoresTheArray) {
  engine::SceneObject& target = Make("Ads");
  auto* ads = target.AddComponent<skate::MaxInstances>();
  int continued = 0;
  // Counting the continuation shows that the method really ran, independently of the listener's
  // log line.
  ads->onActionOfShowInterstitialFinishLevel.AddListener([&] { ++continued; });
  AddListener("MaxInstances_ShowInterstitialFinishLevel_Listener", target, "Finished");
  // A null array and one with two unsuitable elements are both accepted: nothing is counted or
  // converted.
  Send("Finished", nullptr);
  Send("Finished", MakeArgs({Value(engine::Vec3(1)), Value(7)}));
  EXPECT_EQ(continued, 2);  // ads are not allowed yet: the continuation comes at once
  // The 3 is the number of arguments given to the method and does not come from the arrays, which
  // held none and two.
  EXPECT_EQ(Infos("MaxInstances_ShowInterstitialFinishLevel_Listener"),
            (std::vector<std::string>(2, "[MaxInstances_ShowInterstitialFinishLevel_Listener] Called method "
                                         "ShowInterstitialFinishLevel with 3 typed arguments")));
  EXPECT_TRUE(Warnings("MaxInstances_ShowInterstitialFinishLevel_Listener").empty());
}

TEST_F(ListenerAdapterTest, TheLabelSetterShowsNumbersWholeAndLogsNoSuccess) {
  engine::SceneObject& target = Make("Label");
  auto* label = target.AddComponent<engine::Text>();
  auto* handler = target.AddComponent<skate::LettraTextHandler>();
  handler->SetTarget(label);
  AddListener("LettraTextHandler_SetText_Listener", target, "Text");
  // The number is cut toward zero, giving "-2"; rounding to the nearest integer would show "-3".
  Send("Text", MakeArgs({Value(-2.9f)}));
  EXPECT_EQ(label->text(), "-2");
  Send("Text", MakeArgs({Value(3e9f)}));
  // The number 3e9 is beyond the integer range, so the call fails and the label keeps its previous
  // text.
  EXPECT_EQ(label->text(), "-2");
  // Success is silent for this listener, so the label's text is the evidence that the first event
  // worked.
  EXPECT_TRUE(Infos("LettraTextHandler_SetText_Listener").empty());
  EXPECT_EQ(Errors("LettraTextHandler_SetText_Listener"),
            std::vector<std::string>{"[LettraTextHandler_SetText_Listener] Failed to call method SetText: Value was "
                                     "either too large or too small for an Int32."});
}

TEST_F(ListenerAdapterTest, AnIntegerParameterTakesRoundedNumbersAndTextsButNoRecord) {
  engine::SceneObject& center = Make("DataCenter");
  center.AddComponent<skate::RaceDataCenter>();  // no boards: every index is refused with its number
  AddListener("RaceDataCenter_setBoard_Listener", center, "Board");
  // 2.5 lies halfway and goes to the even neighbour, so the index asked for is 2 and not 3.
  Send("Board", MakeArgs({Value(2.5f)}));
  Send("Board", MakeArgs({Value("3")}));
  Send("Board", MakeArgs({Value::FromRecord(std::make_shared<skate::BoardDetails>())}));
  // The blank at the end of the searched text closes the number, so an index such as 20 would not
  // match.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "setBoard: there is no board at index 2 "));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "setBoard: there is no board at index 3 "));
  // A refused index is only a warning from the data center; the method returns normally and both
  // calls count as completed.
  EXPECT_EQ(Infos("RaceDataCenter_setBoard_Listener").size(), 2u);
  EXPECT_EQ(Errors("RaceDataCenter_setBoard_Listener"),
            std::vector<std::string>{"[RaceDataCenter_setBoard_Listener] Failed to call method setBoard: Invalid cast "
                                     "from 'BoardDetails' to 'Int32'."});
}

TEST_F(ListenerAdapterTest, TheBoardDetailsPushNeedsOnlyTheRecordAndTakesOnlyATrueFlag) {
  engine::SceneObject& panel = Make("Details");
  auto* speedBar = panel.AddComponent<engine::Slider>();
  auto* details = panel.AddComponent<skate::ui_details_controller>();
  details->slider_speed = speedBar;
  AddListener("ui_details_controller_UpdateStats_Listener", panel, "Details");
  auto record = std::make_shared<skate::BoardDetails>();
  record->board_max_speed = 150;
  // The bar's range comes from the set-up, which runs only with the flag.
  Send("Details", MakeArgs({Value::FromRecord(record)}));
  // The integer 1 is not a Boolean, so the flag counts as false and the set-up is not run,
  // although an ordinary conversion would turn a non-zero number into true.
  Send("Details", MakeArgs({Value::FromRecord(record), Value(1)}));
  EXPECT_EQ(details->stats, record);
  // The record has already been taken over, but the bar keeps a maximum of 1 until the set-up
  // gives it the board's 150.
  EXPECT_EQ(speedBar->maxValue(), 1.0f);
  Send("Details", MakeArgs({Value::FromRecord(record), Value(true)}));
  EXPECT_EQ(speedBar->maxValue(), 150.0f);
  // Without even the record the call is refused. The warning asks for one argument, since the flag
  // may be left out.
  Send("Details", MakeArgs({}));
  // Three events succeeded, and each line says 1 argument even where a flag came along.
  EXPECT_EQ(Infos("ui_details_controller_UpdateStats_Listener"),
            std::vector<std::string>(3, "[ui_details_controller_UpdateStats_Listener] Called method UpdateStats with 1 "
                                        "typed arguments"));
  EXPECT_EQ(Warnings("ui_details_controller_UpdateStats_Listener"),
            std::vector<std::string>{"[ui_details_controller_UpdateStats_Listener] Method UpdateStats requires 1 "
                                     "arguments, but got 0"});
}

TEST_F(ListenerAdapterTest, TheUpgradePushLogsItsLineOnEveryEventFirst) {
  // A node without a parent cannot find a target, so the event ends in the look-up warning. The
  // extra line must come before that warning, and so before the look-up itself.
  AddAdapter("ui_upgrade_controller_UpdateStats_Listener", nullptr, {.inputs = {"Upgrade"}}, "Alone");
  Send("Upgrade", nullptr);
  const std::vector<std::string> lines = log.Texts();
  // Stops here when there are fewer than two lines, since the index size() - 2 would otherwise
  // wrap around.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "datacenter_____________________________ExecuteNode");
  EXPECT_EQ(lines.back(), "[ui_upgrade_controller_UpdateStats_Listener] Target object not found! Expected hierarchy: "
                          "Target -> NodeEvents -> This Node");
}

TEST_F(ListenerAdapterTest, AVibrationPatternThatIsNotALongArrayIsEmpty) {
  engine::ServiceScenario scenario;
  engine::ScriptedServices& services = engine::ScriptedServices::Install(world(), scenario);
  engine::SceneObject& target = Make("Haptics");
  target.AddComponent<skate::VibrateController>();
  AddListener("VibrateController_Vibrate_Listener", target, "Vibrate");
  // Drops whatever the set-up wrote, so that the single entry expected below is the vibration
  // request.
  services.journal().Clear();
  // The absent pattern becomes an empty array of longs instead of failing the call, and the repeat
  // value 1 still gets through.
  Send("Vibrate", MakeArgs({Value(), Value(1)}));
  ASSERT_EQ(services.journal().Entries().size(), 1u);
  EXPECT_NE(services.journal().Entries()[0].ToString().find("Vibrate(pattern=, repeat=1)"), std::string::npos)
      << services.journal().Entries()[0].ToString();
}

TEST_F(ListenerAdapterTest, TheLookDirectionListenerLogsNoSuccess) {
  engine::SceneObject& target = Make("Head");
  auto* look = target.AddComponent<ZIVOLook>();
  AddListener("ZIVOLook_lookDirection_Listener", target, "Look");
  Send("Look", MakeArgs({Value(engine::Vec3(0, 0, 2))}));
  // This listener writes no line on success, so the component's own state is checked instead of
  // the log.
  EXPECT_FALSE(look->useTarget);
  EXPECT_TRUE(Infos("ZIVOLook_lookDirection_Listener").empty());
}

// This listener expects its component on the direct parent, not on the grandparent. It takes the
// number without converting it, so only a Single will do.
TEST_F(ListenerAdapterTest, TheOlderGlobalSpeedListenerLooksOneLevelUpAndWantsAnExactNumber) {
  const char* kName = "Player_onGlobalSpeedChanged_Listener";
  AddAdapter(kName, nullptr, {.inputs = {"Speed"}}, "Alone");
  engine::SceneObject& bare = Make("Bare");
  AddAdapter(kName, &bare, {.inputs = {"Speed"}}, "UnderBare");
  engine::SceneObject& player = Make("Player");
  player.AddComponent<skate::UpdateGlobalSpeed>();
  auto* follower = player.AddComponent<skate::GlobalSpeedManager>();  // follows the global speed
  // The adapter itself is named "NodeEvents" here and sits one level under the player, where other
  // listeners would have their parent.
  AddAdapter(kName, &player, {.eventName = "Done", .inputs = {"Speed"}}, "NodeEvents");
  const auto& done = Record("Done");

  // One event reaches all three nodes: the first two warn and the third calls the method. The
  // second element is not needed but is included in the logged count of 2.
  Send("Speed", MakeArgs({Value(0.5f), Value("extra")}));
  EXPECT_EQ(follower->Speed, 0.5f);
  EXPECT_EQ(Warnings(kName), (std::vector<std::string>{"[Player_onGlobalSpeedChanged_Listener] Parent not found!",
                                                       "[Player_onGlobalSpeedChanged_Listener] Parent does not have "
                                                       "UpdateGlobalSpeed!"}));
  EXPECT_EQ(Infos(kName), std::vector<std::string>{"[Player_onGlobalSpeedChanged_Listener] Called method "
                                                   "onGlobalSpeedChanged with 2 arguments"});
  // Removes the three earlier nodes from the bus, so the events below reach only the new one and
  // the counts are its own.
  EventManager::Clear();
  Record("Done");
  log.Clear();
  AddAdapter(kName, &player, {.inputs = {"Speed"}}, "Again");
  // An integer and an absent value pass the count but are no Single, so each gives an error. The
  // null array fails the count first and gives the warning. The speed stays at 0.5 through all
  // three.
  Send("Speed", MakeArgs({Value(1)}));
  Send("Speed", MakeArgs({Value()}));
  Send("Speed", nullptr);
  EXPECT_EQ(follower->Speed, 0.5f);
  EXPECT_EQ(Errors(kName).size(), 2u);
  EXPECT_EQ(Warnings(kName), std::vector<std::string>{"[Player_onGlobalSpeedChanged_Listener] Method "
                                                      "onGlobalSpeedChanged requires 1 arguments, but got 0"});
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(ListenerAdapterTest, ACycleThroughAdaptersIsStoppedByTheNodesDepthGuard) {
  // The manager's speed change goes to a Trigger whose emission reaches the Listener that changed it.
  engine::SceneObject& target = Make("GlobalSpeed");
  // The loop runs from the key "Speed" to the listener, on to the manager's method, to its change
  // event, to the trigger, and back to "Speed".
  auto* manager = target.AddComponent<skate::GlobalSpeedManager>();
  AddAdapter("GlobalSpeedManager_trigger_on_global_speed_changed_Trigger", &target, {.eventName = "Speed"}, "Trigger");
  AddListener("GlobalSpeedManager_updateGlobalSpeed_Listener", target, "Speed");
  int changes = 0;
  // Subscribed directly to the manager, so it counts each pass through the loop without being a
  // part of it.
  manager->trigger_on_global_speed_changed += [&](float) { ++changes; };
  Send("Speed", MakeArgs({Value(2.0f)}));
  // Each permitted run of the listener causes one change, so the count equals the nesting limit.
  // The run after that is refused with a single error, and the chain unwinds.
  EXPECT_EQ(changes, MonoEventNode::kMaxNestedRuns);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "was reached again by its own event chain"));
}

// Delivery on a key with many entries is spread over several frames, so a node can disappear
// between the sending and its own turn.
TEST_F(ListenerAdapterTest, ANodeDestroyedWhileACrowdedKeyIsDeliveredIsSkipped) {
  engine::SceneObject& target = Make("Target");
  auto* counter = target.AddComponent<ZIVOCounterMove>();
  std::vector<MonoEventNode*> nodes;
  for (int i = 0; i < 12; ++i) nodes.push_back(&AddListener("ZIVOCounterMove_setYChanged_Listener", target, "Y"));
  Frame();
  Send("Y", MakeArgs({Value(3.0f)}));  // entries 0 and 1 at once (the do-nothing entry and the first node)
  const size_t atOnce = Infos("ZIVOCounterMove_setYChanged_Listener").size();
  EXPECT_EQ(atOnce, 1u);
  // The last node added is still waiting for its turn, as only the first has been served so far.
  world().DestroyImmediate(&nodes.back()->sceneObject());
  Frames(8);
  // Twelve nodes less the destroyed one leave eleven calls, including the one made at once.
  EXPECT_EQ(Infos("ZIVOCounterMove_setYChanged_Listener").size(), 11u);
  EXPECT_EQ(counter->inputY(), 3.0f);
  // The destroyed node's entry is passed over without an error, and the nodes before it are still
  // served.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
