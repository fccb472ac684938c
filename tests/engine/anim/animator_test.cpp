// The animator over frames: parameters, states and their normalized time, transitions and blends,
// animation events, and the inverse-kinematics pass.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

using namespace engine;
using skate::testing::WorldTest;
using Mode = AnimatorConditionMode;
using Kind = AnimatorControllerParameterType;

// Records the frame of every animation event it receives.
class EventLog : public Behaviour {
  SKATE_TYPE(EventLog, Behaviour)
 public:
  // Each entry pairs the handler's name with the frame it ran in, so a test can check order and
  // timing together.
  std::vector<std::pair<std::string, int>> calls;
  void OnJumpMid() { calls.emplace_back("OnJumpMid", Time::frameCount()); }
  void OnJumpEnd() { calls.emplace_back("OnJumpEnd", Time::frameCount()); }
  void OnStep() { calls.emplace_back("OnStep", Time::frameCount()); }
  // Animation events name their handler by string, so the names bound here must match those given
  // to Event(). "OnNothing" is deliberately left out for the test of an event without a receiver.
  static void Bind(TypeBuilder<EventLog>& t) {
    t.Method("OnJumpMid", &EventLog::OnJumpMid);
    t.Method("OnJumpEnd", &EventLog::OnJumpEnd);
    t.Method("OnStep", &EventLog::OnStep);
  }
};

// Aims the head and right hand at a target, as the body-aim components do.
class HandAim : public Behaviour, public AnimatorIKReceiver {
  SKATE_TYPE(HandAim, Behaviour)
 public:
  Vec3 target{1, 2, 3};
  float weight = 0.7f;
  // The animator clears its goals before each pass and takes them only inside this callback, so
  // they have to be set again every time.
  void OnAnimatorIK(int) override {
    Animator* a = GetComponent<Animator>();
    // 0.2 is the body's share of the look. The head's share is not passed, and the test expects it
    // to be 1.
    a->SetLookAtWeight(weight, 0.2f);
    a->SetLookAtPosition(target);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKPosition(AvatarIKGoal::RightHand, target);
  }
};

}  // namespace

SKATE_REGISTER_TYPE(EventLog)
SKATE_REGISTER_TYPE(HandAim)

namespace {

// The length is in seconds, at an animator speed of 1.
AnimatorState State(const std::string& name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
  AnimatorState s;
  s.name = name;
  s.length = length;
  s.loop = loop;
  s.events = std::move(events);
  return s;
}

// The time is a fraction of the state's length, not seconds: 0.5 in the 0.5 s Jump comes 0.25 s
// after it starts.
AnimationEvent Event(float at, const std::string& fn) {
  AnimationEvent e;
  e.normalizedTime = at;
  e.functionName = fn;
  return e;
}

AnimatorControllerParameter Param(const std::string& name, Kind kind) {
  AnimatorControllerParameter p;
  p.name = name;
  p.parameterType = kind;
  return p;
}

// An empty `from` stands for any state. The duration is in seconds, and 0 switches within one
// frame with no blend.
AnimatorStateTransition Transition(const std::string& from, const std::string& to, std::vector<AnimatorCondition> when,
                                   float duration = 0) {
  AnimatorStateTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(when);
  t.duration = duration;
  return t;
}

// The threshold matters to comparisons such as Greater; the trigger test with If leaves it at 0.
AnimatorCondition When(Mode mode, const std::string& parameter, float threshold = 0) {
  AnimatorCondition c;
  c.mode = mode;
  c.parameter = parameter;
  c.threshold = threshold;
  return c;
}

// Idle (1 s, looping, a step event at 0.5) -> Run when speed > 0.5; any state -> Jump on the trigger
// (0.1 s blend); Jump (0.5 s, events at 0.5 and 1) -> Idle at its end.
class AnimatorTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    controller = &AnimatorController::Create(world(), "Character");
    // Tests reach into the controller's lists by index: parameters[1] is WinType, states[1] is Run
    // and transitions[1] is the way into Jump. Changing the order here means changing them too.
    controller->parameters = {Param("speed", Kind::Float), Param("WinType", Kind::Int), Param("IsJumping", Kind::Bool),
                              Param("Jump", Kind::Trigger)};
    controller->parameters[1].defaultInt = 2;
    controller->states = {State("Idle", 1, true, {Event(0.5f, "OnStep")}), State("Run", 0.5f, true),
                          State("Jump", 0.5f, false, {Event(0.5f, "OnJumpMid"), Event(1, "OnJumpEnd")})};
    controller->transitions = {Transition("Idle", "Run", {When(Mode::Greater, "speed", 0.5f)}),
                               Transition("", "Jump", {When(Mode::If, "Jump")}, 0.1f)};
    // Without conditions, the exit time alone decides: 1 means the whole of Jump has played.
    AnimatorStateTransition back = Transition("Jump", "Idle", {});
    back.hasExitTime = true;
    back.exitTime = 1;
    controller->transitions.push_back(back);

    SceneObject& o = Make("Player");
    // The log sits on the animator's own object, which is where the events are delivered.
    events = o.AddComponent<EventLog>();
    animator = o.AddComponent<Animator>();
    animator->runtimeAnimatorController = controller;
  }

  // Returns a snapshot of layer 0, so call it again after running frames. During a blend it still
  // describes the state being left.
  AnimatorStateInfo Current() { return animator->GetCurrentAnimatorStateInfo(0); }

  AnimatorController* controller = nullptr;
  Animator* animator = nullptr;
  EventLog* events = nullptr;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndReadBack) {
  // The 2 is the defaultInt given in SetUp; nothing has set the parameter yet.
  EXPECT_EQ(animator->GetInteger("WinType"), 2);
  animator->SetFloat("speed", 0.25f);
  // A name and its hash reach the same parameter, so the test writes by one and reads by the
  // other.
  animator->SetInteger(Animator::StringToHash("WinType"), 3);
  animator->SetBool("IsJumping", true);
  EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("speed")), 0.25f);
  EXPECT_EQ(animator->GetInteger("WinType"), 3);
  EXPECT_TRUE(animator->GetBool("IsJumping"));
  EXPECT_EQ(animator->parameterCount(), 4);

  animator->SetFloat("Speed", 1);  // names are case-sensitive
  // A setter of the wrong type warns and changes nothing, so WinType still reads 3 below.
  animator->SetFloat("WinType", 1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator 'Player': parameter 'Speed' does not exist."));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator 'Player': parameter 'WinType' is a int, not a float."));
  EXPECT_EQ(animator->GetInteger("WinType"), 3);

  // Rebind puts the defaults back: WinType goes from 3 to 2 and IsJumping from true to false.
  animator->Rebind();
  EXPECT_EQ(animator->GetInteger("WinType"), 2);
  EXPECT_FALSE(animator->GetBool("IsJumping"));
}

TEST_F(AnimatorTest, NormalizedTimeAdvancesWithFramesAndSpeeds) {
  EXPECT_TRUE(Current().IsName("Idle"));
  EXPECT_TRUE(Current().IsName("Base Layer.Idle"));
  EXPECT_EQ(Current().shortNameHash, Animator::StringToHash("Idle"));
  // A frame is 1/60 s by default, so 30 frames are half of the 1 s Idle.
  Frames(30);
  EXPECT_NEAR(Current().normalizedTime, 0.5f, 1e-4f);
  Frames(60);
  EXPECT_NEAR(Current().normalizedTime, 1.5f, 1e-4f);  // looping: the whole part counts the loops
  animator->speed = 2;
  // 15 frames are 0.25 s, doubled by the speed to 0.5 s: 1.5 becomes 2.0.
  Frames(15);
  EXPECT_NEAR(Current().normalizedTime, 2.0f, 1e-4f);
  animator->speed = 0;
  Frames(15);
  EXPECT_NEAR(Current().normalizedTime, 2.0f, 1e-4f);
  animator->speed = 1;
  // Disabling stops the clock but keeps the place: the last check goes on from 2.0.
  animator->setEnabled(false);
  Frames(15);
  EXPECT_NEAR(Current().normalizedTime, 2.0f, 1e-4f);
  animator->setEnabled(true);
  Time::setTimeScale(0.5f);
  // 0.5 s at half time scale adds only 0.25, unlike the audio sources, which ignore the time
  // scale.
  Frames(30);
  EXPECT_NEAR(Current().normalizedTime, 2.25f, 1e-4f);
}

TEST_F(AnimatorTest, ConditionsChooseTransitionsAndTriggersAreSpentOnUse) {
  animator->SetFloat("speed", 1);
  Frames(1);
  EXPECT_TRUE(Current().IsName("Run"));
  EXPECT_NEAR(Current().normalizedTime, 0, 1e-6f);  // entered this frame

  // The current state is Run, so only the any-state transition can lead to Jump.
  animator->SetTrigger("Jump");
  Frames(1);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Jump"));
  EXPECT_FALSE(animator->GetBool("Jump"));  // spent by the transition
  Frames(6);                                // the 0.1 s blend is over
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Current().IsName("Jump"));
  // Jump's clock starts with the blend, not after it, so the 0.1 s of blending already counts as
  // 0.2 of its length.
  EXPECT_NEAR(Current().normalizedTime, 0.2f, 1e-4f);  // 6 frames of 0.5 s

  // Jump leaves at its end (exit time 1), 0.5 s after it began.
  Frames(23);
  // 6 + 23 = 29 frames are 0.483 s, one frame short of Jump's end.
  EXPECT_TRUE(Current().IsName("Jump"));
  Frames(1);
  EXPECT_TRUE(Current().IsName("Idle"));
  // The way back has no duration, so no blend is left running and there is no next state to
  // report.
  EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).valid());
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTestsIt) {
  controller->transitions.erase(controller->transitions.begin() + 1);  // no way to Jump
  animator->SetTrigger("Jump");
  Frames(10);
  // Ten frames pass and the trigger stays set, because only a transition that uses it or
  // ResetTrigger clears it.
  EXPECT_TRUE(animator->GetBool("Jump"));
  animator->ResetTrigger("Jump");
  EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(AnimatorTest, PlayByNameOrHashAndCrossFade) {
  animator->Play("Jump");
  // Play takes effect at once, with no frame in between.
  EXPECT_TRUE(Current().IsName("Jump"));
  Frames(6);
  float t = Current().normalizedTime;
  animator->Play("Jump");  // already playing: goes on
  EXPECT_FLOAT_EQ(Current().normalizedTime, t);
  // An explicit start time moves even the state that is already playing, where the plain call
  // above leaves it alone.
  animator->Play(Animator::StringToHash("Base Layer.Jump"), 0, 0.5f);
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0.5f);
  animator->Play("Fly");
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator 'Player': no state 'Fly' to play."));
  EXPECT_TRUE(Current().IsName("Jump"));

  // Starts from a known place. The speed parameter is still 0, so Idle does not go to Run by
  // itself and only the cross-fade can take it there.
  animator->Play("Idle", 0, 0);
  // The duration is in seconds here: 0.25 s is 15 frames, so the blend is still on after 14 and
  // over after one more.
  animator->CrossFadeInFixedTime("Run", 0.25f);
  EXPECT_TRUE(animator->IsInTransition(0));
  Frames(14);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 14.0f / 60 / 0.5f, 1e-4f);
  Frames(1);
  EXPECT_TRUE(Current().IsName("Run"));
  // CrossFade measures its duration in lengths of the current state, so 0.5 comes to 0.25 s, again
  // 15 frames.
  animator->CrossFade("Idle", 0.5f);  // half of Run's 0.5 s
  Frames(15);
  EXPECT_TRUE(Current().IsName("Idle"));
}

TEST_F(AnimatorTest, EventsFireInTheFrameTheirTimeIsPassed) {
  animator->Play("Jump");  // 0.5 s: the mid event at 0.25 s, the end event at 0.5 s
  // 14 frames are 0.233 s, just short of the mid event at 0.25 s; frame 15 reaches it.
  Frames(14);
  EXPECT_TRUE(events->calls.empty());
  Frames(1);
  Frames(15);
  using Calls = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(events->calls, (Calls{{"OnJumpMid", 15}, {"OnJumpEnd", 30}}));
  // Back in the looping Idle (1 s) since frame 30, its step event comes every loop.
  events->calls.clear();
  // Idle began at frame 30, so its event at 0.5 s falls on frame 60, then on 120. These frames end
  // at 179, one before the third.
  Frames(149);
  ASSERT_EQ(events->calls.size(), 2u);
  EXPECT_EQ(events->calls[0], (std::pair<std::string, int>{"OnStep", 60}));
  EXPECT_EQ(events->calls[1], (std::pair<std::string, int>{"OnStep", 120}));
}

TEST_F(AnimatorTest, EventAtTheStartFiresOnceAndAnUnreceivedEventIsAnError) {
  controller->states[1].events = {Event(0, "OnStep"), Event(0.5f, "OnNothing")};
  animator->Play("Run");
  // No time passes, yet the event at 0 fires. The frame after it must not fire it a second time.
  animator->Update(0);
  EXPECT_EQ(events->calls.size(), 1u);
  Frames(1);
  EXPECT_EQ(events->calls.size(), 1u);
  // With the frame above this makes 15, which reaches 0.5 of Run and so the event that no method
  // answers.
  Frames(14);  // 0.25 s of the 0.5 s state
  EXPECT_TRUE(log.Has(LogLevel::Error, "Animation event 'OnNothing' of state 'Run' on 'Player' has no receiver."));
}

TEST_F(AnimatorTest, InverseKinematicsPassRecordsTheGoalsSetInIt) {
  HandAim* aim = animator->sceneObject().AddComponent<HandAim>();
  Frames(1);
  // One frame makes one pass.
  EXPECT_EQ(animator->ikPassCount(), 1);
  EXPECT_FLOAT_EQ(animator->lookAt().weight, 0.7f);
  EXPECT_FLOAT_EQ(animator->lookAt().bodyWeight, 0.2f);
  EXPECT_FLOAT_EQ(animator->lookAt().headWeight, 1);
  EXPECT_EQ(animator->lookAt().position, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.7f);
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vec3(1, 2, 3));
  // A goal that was not set in the pass has weight 0.
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);

  aim->setEnabled(false);  // goals are cleared before each pass
  Frames(1);
  EXPECT_FLOAT_EQ(animator->lookAt().weight, 0);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);

  animator->SetIKPosition(AvatarIKGoal::LeftHand, {9, 9, 9});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator 'Player': SetIKPosition is only taken inside OnAnimatorIK."));
  // The refused call stored nothing, so the position is still zero.
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vec3(0));
}

TEST_F(AnimatorTest, ControllerCopiesKeepTheWholeStateMachine) {
  // Copies go through the reflected fields, as data files do: nothing of the machine may be lost.
  AnimatorController& copy = world().InstantiateAsset(*controller);
  // The checks reach into nested lists, enums and flags, since each kind of field could be dropped
  // separately.
  ASSERT_EQ(copy.states.size(), 3u);
  EXPECT_EQ(copy.states[2].events[1].functionName, "OnJumpEnd");
  ASSERT_EQ(copy.transitions.size(), 3u);
  EXPECT_EQ(copy.transitions[0].conditions[0].mode, Mode::Greater);
  EXPECT_TRUE(copy.transitions[2].hasExitTime);
  EXPECT_EQ(copy.parameters[3].parameterType, Kind::Trigger);
  EXPECT_EQ(copy.parameters[1].defaultInt, 2);

  animator->runtimeAnimatorController = &copy;  // a new controller starts over
  // Set after the swap, because the new controller brings its parameters back to their defaults.
  // Reaching Run shows that the copy works as a machine, not only that its fields match.
  animator->SetFloat("speed", 1);
  Frames(1);
  EXPECT_TRUE(Current().IsName("Run"));
}

}  // namespace
