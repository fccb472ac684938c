#pragma once
// The screen that covers the game while its objects come up and while later loads run. At its first
// frame it shows itself and switches on a list of objects one at a time (each followed by a frame and
// a short pause), moving a progress bar. Any component may hold the screen up by locking it with an
// object of its own, in a primary or a secondary layer; the screen hides `hideDelay` after the later
// of the last release and `minDelay` after its first show, and only when no lock is held then.
//
// A release that empties both layers starts that hide once a primary lock was ever taken, or once
// the start-up activation has ended: secondary locks alone cannot cover the game for good. Locks
// whose objects are destroyed are dropped at the next release and within a second by a cleanup loop.
//
// Everything runs on real time: slow motion and a time scale of 0 stretch nothing. The screen
// survives scene loads; every copy placed in a scene is a screen of its own.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace skate {

class LoadingScreenController : public engine::Behaviour {
  SKATE_TYPE(LoadingScreenController, engine::Behaviour)

 public:
  using LockList = std::vector<engine::Ref<engine::SceneObject>>;

  // Target
  engine::Ref<engine::SceneObject> targetObject;  // the visible screen (its own active flag)
  // Sequential activation
  LockList objectsToActivate;        // switched on one at a time at start-up
  float delayBetweenObjects = 0.2f;  // seconds of real time after each object (after one frame)
  bool hideObjectsOnStart = true;    // switch the listed objects off when the screen is created
  // Auto activation
  bool autoActivateOnStart = true;     // show and start the activation at the first frame
  float autoActivateStartDelay = 0;    // seconds of real time before the activation starts
  // Progress bar
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::Text> progressText;  // "{0}%"; written only through the bar
  bool smoothProgress = true;              // the bar eases toward the target
  float progressSmoothSpeed = 5;           // easing rate per second of real time
  // Delay settings
  float minDelay = 0.5f;   // seconds of real time from the first show to the earliest hide countdown start
  float hideDelay = 1.5f;  // seconds of real time from the countdown start to the hide
  // Lock layers
  LockList primaryLocks;
  LockList secondaryLocks;

  engine::Callback<bool> OnVisibilityChanged;  // the screen object was switched on or off by this component
  engine::Callback<> OnPrimaryLoadCompleted;   // a primary release left the primary layer empty
  engine::Callback<> OnAllLoadCompleted;       // a hide countdown started after a secondary lock was ever taken
  engine::Callback<> OnActivationCompleted;    // every listed object is on
  engine::Callback<float> OnProgressChanged;   // the clamped progress target

  void Show();
  void Hide();  // at once, whatever locks are held
  void SetVisible(bool isVisible);
  void Toggle();
  void SetTarget(engine::SceneObject* obj) { targetObject = obj; }

  void LockPrimary(engine::SceneObject* obj);
  void UnlockPrimary(engine::SceneObject* obj);
  void LockSecondary(engine::SceneObject* obj);
  void UnlockSecondary(engine::SceneObject* obj);
  void Lock(engine::SceneObject* obj) { LockPrimary(obj); }
  void Unlock(engine::SceneObject* obj) { UnlockPrimary(obj); }
  // Empties both layers and hides at once; whether each layer was ever locked is kept.
  void ClearAllLocks();
  int GetLockedCount() const;
  LockList GetAllLockedObjects() const;
  // Back to the lock state of a new screen; the visibility stays.
  void ResetLoadState();

  void HideAllActivationObjects();
  void StartSequentialActivation();
  void ActivateAllImmediate();
  void StopActivation();
  void ResetActivation();
  void SetProgressManual(float value) { SetProgress(value); }
  float GetProgress() const { return targetProgress; }
  float displayedProgress() const { return currentDisplayProgress; }
  int activated() const { return activatedCount; }
  bool isHideCountdownRunning() const { return static_cast<bool>(hideCoroutine); }

  static void Bind(engine::TypeBuilder<LoadingScreenController>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  enum class Layer { Primary, Secondary };

  void TakeLock(Layer layer, engine::SceneObject* obj);
  void ReleaseLock(Layer layer, engine::SceneObject* obj);
  void TryHandleHideCountdown();
  void StartHideCountdown();
  void CancelHideCountdown();
  // Drops the entries whose objects are gone; true when either layer shrank.
  bool DropDestroyedLocks();
  bool BothLayersEmpty() const { return primaryLocks.empty() && secondaryLocks.empty(); }
  void FinishActivation();
  void SetProgress(float value);
  void ShowOnBar(float value);
  void UpdateProgressText(float value);
  static float Now();

  engine::Routine DelayedStart();
  engine::Routine SequentialActivationRoutine();
  engine::Routine TryHideAfterActivationRoutine();
  engine::Routine HideAfterDelay();
  engine::Routine CleanupLoop();

  engine::RoutineHandle hideCoroutine;
  engine::RoutineHandle cleanupCoroutine;
  engine::RoutineHandle activationCoroutine;
  bool hasAnyPrimaryEverLocked = false;
  bool hasAnySecondaryEverLocked = false;
  bool activationEnded = false;  // the latest activation has switched on its last object
  float showTimestamp = -1;      // real time of the first show; -1 until then
  float targetProgress = 0;
  float currentDisplayProgress = 0;
  int activatedCount = 0;
};

}  // namespace skate
