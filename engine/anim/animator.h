#pragma once
// Runs an animator controller on a scene object: parameters, the current state and its normalized
// time (0 at the start of the motion, 1 at its end; it keeps counting past 1, so a looping state's
// whole part is the number of loops done), transitions and cross-fades, animation events and the
// inverse-kinematics pass. Headless, no pose is computed; what the animation would do can be read
// back (state info, the inverse-kinematics goals set in the last pass).
//
// An enabled animator advances once a frame after the updates and routines, by the scaled frame
// time times its speed and the state's speed. In that step it first moves the current state (and,
// during a blend, the next one), then chooses a transition, then calls the animation events passed
// in this step in time order, and last runs the inverse-kinematics pass: every enabled component of
// its object that is an AnimatorIKReceiver gets OnAnimatorIK and may set look-at and hand or foot
// goals. The goals are cleared before each pass, so they show what the last pass set.
//
// An animation event calls the public method of its name, without arguments, on every component of
// the animator's object that has one; an event nothing receives is logged as an error.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

class Transform;

enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
SKATE_DECLARE_ENUM(AnimatorCullingMode)

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
SKATE_DECLARE_ENUM(AvatarIKGoal)

enum class HumanBodyBones {
  Hips = 0, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest, Neck,
  Head, LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand, RightHand
};
SKATE_DECLARE_ENUM(HumanBodyBones)

// Where a humanoid bone sits below the animator's object ("Armature/Hips").
struct HumanBone : Record {
  SKATE_TYPE(HumanBone, Record)
  HumanBodyBones bone = HumanBodyBones::Hips;
  std::string path;

  static void Bind(TypeBuilder<HumanBone>& t);
};

struct AnimatorStateInfo {
  int fullPathHash = 0;   // of "Layer.State"
  int shortNameHash = 0;  // of "State"
  std::string name;
  std::string fullPath;
  float normalizedTime = 0;
  float length = 0;           // seconds at speed 1
  float speed = 1;            // the state's own speed
  float speedMultiplier = 1;  // the animator's speed
  bool loop = false;

  bool valid() const { return !name.empty(); }
  // True for the state's name or its "Layer.State" path.
  bool IsName(std::string_view n) const { return !name.empty() && (n == name || n == fullPath); }
};

struct IKGoal {
  Vec3 position{0.0f};
  Quat rotation = math::kIdentity;
  float positionWeight = 0;
  float rotationWeight = 0;
};

struct LookAtGoal {
  Vec3 position{0.0f};
  float weight = 0;
  float bodyWeight = 0;
  float headWeight = 1;
  float eyesWeight = 0;
  float clampWeight = 0.5f;
};

// Implemented by components that take part in the inverse-kinematics pass of the animator on their
// object.
class AnimatorIKReceiver {
 public:
  virtual ~AnimatorIKReceiver() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

class Animator : public Behaviour {
  SKATE_TYPE(Animator, Behaviour)

 public:
  // For Play and CrossFade: stay where the state is when it already plays, else start at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Ref<AnimatorController> runtimeAnimatorController;
  float speed = 1.0f;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  std::vector<HumanBone> humanBones;

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // --- parameters (a missing name or a parameter of another kind is a warning) ---
  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value);
  float GetFloat(const std::string& name);
  float GetFloat(int id);
  void SetInteger(const std::string& name, int value);
  void SetInteger(int id, int value);
  int GetInteger(const std::string& name);
  int GetInteger(int id);
  void SetBool(const std::string& name, bool value);  // also sets a trigger
  void SetBool(int id, bool value);
  bool GetBool(const std::string& name);  // also reads a trigger
  bool GetBool(int id);
  // A trigger stays set until a transition that tests it is taken, or until it is reset.
  void SetTrigger(const std::string& name);
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int id);
  int parameterCount() const;

  // --- states (layer -1 or 0: the controller has one layer) ---
  void Play(const std::string& state, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
  // Blends into the state over a share of the current state's length.
  void CrossFade(const std::string& state, float normalizedDuration, int layer = -1, float normalizedOffset = kKeepTime);
  void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedOffset = kKeepTime);
  void CrossFadeInFixedTime(const std::string& state, float seconds, int layer = -1, float offsetSeconds = 0);
  void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float offsetSeconds = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);  // not valid outside a blend
  bool IsInTransition(int layer);
  bool HasState(int layer, int stateHash);
  int layerCount() const;
  std::string GetLayerName(int layer) const;

  // Advances by deltaTime seconds now (times the animator's speed), as the frame loop does.
  void Update(float deltaTime);
  // Back to the controller's defaults: parameter values and the default state at time 0.
  void Rebind();

  bool isHuman() const { return !humanBones.empty(); }
  Transform* GetBoneTransform(HumanBodyBones bone) const;

  // --- inverse kinematics: only inside OnAnimatorIK (elsewhere a warning) ---
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  void SetLookAtPosition(const Vec3& position);
  void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  // What the last pass set.
  const LookAtGoal& lookAt() const { return lookAt_; }
  const IKGoal& ikGoal(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)]; }
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return ikGoal(goal).position; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return ikGoal(goal).rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ikGoal(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ikGoal(goal).rotationWeight; }
  int ikPassCount() const { return ikPasses_; }

  static void Bind(TypeBuilder<Animator>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playback {
    int state = -1;
    double time = 0;     // normalized
    bool fresh = true;   // just entered: events at the start time are still due
  };
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct DueEvent {
    double at;  // normalized time, for ordering
    std::string state;
    std::string function;
  };

  const AnimatorController* Prepare();  // the controller, bound to it; nullptr when there is none
  bool CheckLayer(int layer) const;
  int ParameterIndex(int found, const std::string& label, AnimatorControllerParameterType kind, bool triggerToo);
  int ByName(const std::string& name, AnimatorControllerParameterType kind, bool triggerToo = false);
  int ById(int id, AnimatorControllerParameterType kind, bool triggerToo = false);
  void PlayIndex(int state, int layer, float normalizedTime, const std::string& label);
  void CrossFadeIndex(int state, float seconds, int layer, double offset, bool keepWhenCurrent, const std::string& label);
  void StartTransition(int state, double seconds, double offset);
  void Advance(Playback& p, double step, std::vector<DueEvent>& due) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void ChooseTransition(double before, double after);
  void SendEvents(const std::vector<DueEvent>& due);
  void RunIKPass();
  bool CheckInIKPass(const char* what) const;
  AnimatorStateInfo Info(const Playback& p) const;

  Ref<AnimatorController> bound_;
  std::vector<ParameterValue> values_;
  Playback current_;
  Playback next_;
  bool inTransition_ = false;
  double transitionElapsed_ = 0;   // seconds
  double transitionDuration_ = 0;  // seconds
  LookAtGoal lookAt_;
  IKGoal goals_[4];
  bool inIKPass_ = false;
  int ikPasses_ = 0;
  FrameStepId step_ = 0;
};

}  // namespace engine
