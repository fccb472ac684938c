/*
 * Runs the covering screen as three cooperating flows: the activation that switches objects on and
 * moves the progress, the two lock layers, and a hide countdown. A finished activation and a lock
 * release both lead to StartHideCountdown, whose routine tests the layers again before it hides.
 * Taking a lock or calling Show cancels the countdown, so a late lock wins if it arrives before
 * that last test. Progress goes through SetProgress, and OnUpdate draws it while smoothing is on.
 */
#include "game/presentation/loading/loading_screen_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {
namespace {

// Removes every entry equal to `obj` (when given) and every entry whose object is gone.
void Remove(LoadingScreenController::LockList& list, const engine::SceneObject* obj) {
  std::erase_if(list, [obj](const engine::Ref<engine::SceneObject>& e) { return !e || (obj && e.get() == obj); });
}

bool Contains(const LoadingScreenController::LockList& list, const engine::SceneObject* obj) {
  return std::any_of(list.begin(), list.end(), [obj](const engine::Ref<engine::SceneObject>& e) { return e.get() == obj; });
}

}  // namespace

float LoadingScreenController::Now() { return engine::Time::realtimeSinceStartup(); }

void LoadingScreenController::OnCreate() {
  world().KeepAcrossLoads(sceneObject());
  if (hideObjectsOnStart) HideAllActivationObjects();
  // Needed when hideObjectsOnStart is off; otherwise HideAllActivationObjects has already set 0
  // and listeners hear it twice.
  SetProgress(0);
}

void LoadingScreenController::OnStart() {
  if (!autoActivateOnStart) return;
  // SetVisible stamps the time only when it really switches the screen on, so a screen that is
  // already on in the scene would leave minDelay nothing to count from.
  showTimestamp = Now();  // also when the screen was already showing
  CancelHideCountdown();
  SetVisible(true);
  if (autoActivateStartDelay > 0)
    StartRoutine(DelayedStart());
  else
    StartSequentialActivation();
}

void LoadingScreenController::OnEnable() {
  // The check keeps a single cleanup loop if one is still running.
  if (!world().routines().IsRunning(cleanupCoroutine)) cleanupCoroutine = StartRoutine(CleanupLoop());
}

void LoadingScreenController::OnDisable() {
  StopRoutine(cleanupCoroutine);
  // With the handle cleared, the next OnEnable starts a fresh loop.
  cleanupCoroutine = {};
}

void LoadingScreenController::OnUpdate() {
  if (!smoothProgress || !progressBar) return;
  // The bar covers this share of the remaining gap: at speed 5 a frame of 0.02 s moves it by a
  // tenth. The clamp matters on long frames: 0.5 s would give 2.5 and throw the bar past its
  // target, while 1 lands exactly on it.
  float step = engine::math::Clamp01(engine::Time::unscaledDeltaTime() * progressSmoothSpeed);
  currentDisplayProgress += (targetProgress - currentDisplayProgress) * step;
  ShowOnBar(currentDisplayProgress);
}

// --- visibility ---

void LoadingScreenController::Show() {
  CancelHideCountdown();
  SetVisible(true);
}

void LoadingScreenController::Hide() {
  CancelHideCountdown();
  SetVisible(false);
}

void LoadingScreenController::SetVisible(bool isVisible) {
  engine::SceneObject* target = targetObject.get();
  if (!target) {
    engine::Log::Warning("LoadingScreenController: targetObject chưa được gán!", this);
    return;
  }
  // A call that changes nothing raises no event, so repeated locks do not flood the listeners.
  if (target->activeSelf() == isVisible) return;
  target->SetActive(isVisible);
  // Only the first show is stamped; later shows keep that time until ResetLoadState sets it back
  // to -1, so minDelay does not hold up a screen shown again much later.
  if (isVisible && showTimestamp < 0) showTimestamp = Now();
  OnVisibilityChanged.Raise(isVisible);
}

// Ignores the locks and, unlike Show and Hide, leaves a running countdown in place, so a screen
// toggled on can still be hidden when that countdown ends.
void LoadingScreenController::Toggle() {
  engine::SceneObject* target = targetObject.get();
  if (!target) return;
  bool on = !target->activeSelf();
  target->SetActive(on);
  if (on && showTimestamp < 0) showTimestamp = Now();
  OnVisibilityChanged.Raise(on);
}

// --- locks ---

void LoadingScreenController::LockPrimary(engine::SceneObject* obj) { TakeLock(Layer::Primary, obj); }
void LoadingScreenController::UnlockPrimary(engine::SceneObject* obj) { ReleaseLock(Layer::Primary, obj); }
void LoadingScreenController::LockSecondary(engine::SceneObject* obj) { TakeLock(Layer::Secondary, obj); }
void LoadingScreenController::UnlockSecondary(engine::SceneObject* obj) { ReleaseLock(Layer::Secondary, obj); }

void LoadingScreenController::TakeLock(Layer layer, engine::SceneObject* obj) {
  bool primary = layer == Layer::Primary;
  if (!obj) {
    engine::Log::Warning(primary ? "LoadingScreenController: Không thể lock primary null!"
                                 : "LoadingScreenController: Không thể lock secondary null!",
                         this);
    return;
  }
  LockList& list = primary ? primaryLocks : secondaryLocks;
  // Locks are not counted: an object that locks the same layer twice is listed once, and one
  // release frees it.
  if (!Contains(list, obj)) list.emplace_back(obj);
  (primary ? hasAnyPrimaryEverLocked : hasAnySecondaryEverLocked) = true;
  CancelHideCountdown();
  Show();
}

void LoadingScreenController::ReleaseLock(Layer layer, engine::SceneObject* obj) {
  bool primary = layer == Layer::Primary;
  if (!obj) {
    engine::Log::Warning(primary ? "LoadingScreenController: Không thể unlock primary null!"
                                 : "LoadingScreenController: Không thể unlock secondary null!",
                         this);
    return;
  }
  // This also drops entries whose objects are gone. With A and B listed and B destroyed, releasing
  // A empties the layer.
  Remove(primary ? primaryLocks : secondaryLocks, obj);
  if (primary) {
    if (!primaryLocks.empty()) return;
    // Raised before the countdown test below, so a listener that takes a new lock here keeps the
    // screen up.
    OnPrimaryLoadCompleted.Raise();  // also when obj was not listed
  }
  TryHandleHideCountdown();
}

bool LoadingScreenController::DropDestroyedLocks() {
  // Comparing the sum is enough because Remove can only shrink a list, so a change in one layer
  // cannot cancel out a change in the other.
  size_t before = primaryLocks.size() + secondaryLocks.size();
  Remove(primaryLocks, nullptr);
  Remove(secondaryLocks, nullptr);
  return primaryLocks.size() + secondaryLocks.size() != before;
}

void LoadingScreenController::TryHandleHideCountdown() {
  DropDestroyedLocks();
  // The lists are bound as fields too, so an entry may be there without TakeLock having set the
  // flag. Once a primary lock was taken, such a secondary entry does not stop the countdown from
  // starting, but HideAfterDelay still finds it and leaves the screen up.
  bool secondaryHolds = hasAnySecondaryEverLocked && !secondaryLocks.empty();
  if (!hasAnyPrimaryEverLocked) {
    // Without a primary lock only the end of the activation lets an empty screen go.
    if (!activationEnded) return;
    secondaryHolds = !secondaryLocks.empty();
  }
  if (!primaryLocks.empty() || secondaryHolds) return;
  // Marks the start of the countdown, not the hide. If a listener takes a lock here the countdown
  // still starts, but its final test finds the lock and the screen stays.
  if (hasAnySecondaryEverLocked) OnAllLoadCompleted.Raise();
  StartHideCountdown();
}

// Raises neither of the load-completed events; listeners only hear the visibility change, and only
// if the screen was on.
void LoadingScreenController::ClearAllLocks() {
  primaryLocks.clear();
  secondaryLocks.clear();
  CancelHideCountdown();
  SetVisible(false);
}

// An object that holds both layers counts twice, and a destroyed one counts until its entry is
// dropped.
int LoadingScreenController::GetLockedCount() const {
  return static_cast<int>(primaryLocks.size() + secondaryLocks.size());
}

LoadingScreenController::LockList LoadingScreenController::GetAllLockedObjects() const {
  LockList all = primaryLocks;
  all.insert(all.end(), secondaryLocks.begin(), secondaryLocks.end());
  return all;
}

// activationEnded is kept, so after start-up a release of secondary locks alone can still start
// the hide.
void LoadingScreenController::ResetLoadState() {
  primaryLocks.clear();
  secondaryLocks.clear();
  hasAnyPrimaryEverLocked = false;
  hasAnySecondaryEverLocked = false;
  showTimestamp = -1;
  CancelHideCountdown();
}

// --- hide countdown ---

void LoadingScreenController::StartHideCountdown() {
  // Restarting replaces the running countdown, so the full hideDelay counts again from the latest
  // release.
  CancelHideCountdown();
  hideCoroutine = StartRoutine(HideAfterDelay());
}

void LoadingScreenController::CancelHideCountdown() {
  StopRoutine(hideCoroutine);
  hideCoroutine = {};
}

engine::Routine LoadingScreenController::HideAfterDelay() {
  // Shown at 10.0 s with the countdown starting at 10.2 s, a minDelay of 0.5 leaves 0.3 s to wait,
  // and hideDelay of 1.5 then ends at 12.0 s. A countdown started at 11.0 s gives a negative rest
  // and waits for hideDelay alone, as does a screen with no stamp.
  float remaining = showTimestamp >= 0 ? minDelay - (Now() - showTimestamp) : 0.0f;
  if (remaining > 0) co_await engine::RealSeconds(remaining);
  co_await engine::RealSeconds(hideDelay);
  // A lock whose object was destroyed still holds here; the cleanup loop's removal tries again.
  hideCoroutine = {};
  // The handle is already clear at this point, so a visibility listener that shows the screen
  // again does not stop this routine from inside itself.
  if (BothLayersEmpty()) SetVisible(false);
}

engine::Routine LoadingScreenController::CleanupLoop() {
  for (;;) {
    co_await engine::RealSeconds(1.0f);
    // The test runs only after an entry was dropped. Run on each pass, it would restart the
    // countdown every second, and a hideDelay of 1.5 s would never run out. A primary layer
    // emptied this way does not raise OnPrimaryLoadCompleted.
    if (DropDestroyedLocks()) TryHandleHideCountdown();
  }
}

// --- activation ---

void LoadingScreenController::HideAllActivationObjects() {
  for (const engine::Ref<engine::SceneObject>& o : objectsToActivate)
    if (o) o->SetActive(false);
  activatedCount = 0;
  SetProgress(0);
}

void LoadingScreenController::StartSequentialActivation() {
  StopActivation();
  // Until the new run ends, releases of secondary locks alone start no countdown, unless a primary
  // lock was ever taken.
  activationEnded = false;
  activationCoroutine = StartRoutine(SequentialActivationRoutine());
}

void LoadingScreenController::ActivateAllImmediate() {
  // A sequential run left going would pull the progress back below 1 and report completion a
  // second time.
  StopActivation();
  for (const engine::Ref<engine::SceneObject>& o : objectsToActivate)
    if (o) o->SetActive(true);
  activatedCount = static_cast<int>(objectsToActivate.size());
  SetProgress(1);
  FinishActivation();
}

// Objects already switched on stay on, the progress stays where it is, and OnActivationCompleted
// is not raised.
void LoadingScreenController::StopActivation() {
  StopRoutine(activationCoroutine);
  activationCoroutine = {};
}

void LoadingScreenController::ResetActivation() {
  // Stopping comes first, since a running activation would switch further objects on again after
  // the hide.
  StopActivation();
  HideAllActivationObjects();
}

engine::Routine LoadingScreenController::DelayedStart() {
  co_await engine::RealSeconds(autoActivateStartDelay);
  StartSequentialActivation();
}

engine::Routine LoadingScreenController::SequentialActivationRoutine() {
  // Taken once, so the progress steps stay even if the list changes during the run: with five
  // objects, the third sets 3/5 = 0.6.
  size_t total = objectsToActivate.size();
  if (total == 0) {
    SetProgress(1);
  } else {
    activatedCount = 0;
    SetProgress(0);
    for (size_t i = 0; i < total; ++i) {
      // The list may be edited meanwhile; a missing entry still counts as a step.
      if (i < objectsToActivate.size())
        if (engine::SceneObject* o = objectsToActivate[i].get()) o->SetActive(true);
      activatedCount = static_cast<int>(i + 1);
      SetProgress(static_cast<float>(i + 1) / static_cast<float>(total));
      co_await engine::NextFrame();
      // The pause follows the last object too, so completion comes after it: four objects at 0.2 s
      // take at least 0.8 s plus their frames.
      if (delayBetweenObjects > 0) co_await engine::RealSeconds(delayBetweenObjects);
    }
    // Cleared before FinishActivation, so a listener that stops or restarts the activation does
    // not stop this routine before it has started the hide check.
    activationCoroutine = {};
  }
  FinishActivation();
}

void LoadingScreenController::FinishActivation() {
  // Set before the event, so a listener that releases the last lock during it can already start
  // the countdown.
  activationEnded = true;
  OnActivationCompleted.Raise();
  StartRoutine(TryHideAfterActivationRoutine());
}

engine::Routine LoadingScreenController::TryHideAfterActivationRoutine() {
  // Gives the objects just switched on one frame to take their locks; without it the layers could
  // look empty too early. If a lock is held by then, its release starts the countdown instead.
  co_await engine::NextFrame();
  DropDestroyedLocks();
  // This path hides a screen that was never locked. It skips TryHandleHideCountdown, so
  // OnAllLoadCompleted is not raised from here.
  if (BothLayersEmpty()) StartHideCountdown();
}

// --- progress ---

void LoadingScreenController::SetProgress(float value) {
  value = engine::math::Clamp01(value);
  targetProgress = value;
  // With smoothing on, only the target moves here and the bar follows in OnUpdate.
  if (!smoothProgress && progressBar) {
    currentDisplayProgress = value;
    ShowOnBar(value);
  }
  // Listeners get the target, which may be ahead of the bar, and hear it even when the value is
  // unchanged.
  OnProgressChanged.Raise(value);
}

void LoadingScreenController::ShowOnBar(float value) {
  if (engine::Slider* bar = progressBar.get()) bar->setValue(value);
  UpdateProgressText(value);
}

void LoadingScreenController::UpdateProgressText(float value) {
  // Halves go to the even neighbour: 0.125 shows 12, 0.375 shows 38.
  if (engine::Text* text = progressText.get()) text->setText(fmt::format("{}%", engine::math::RoundToInt(value * 100)));
}

void LoadingScreenController::Bind(engine::TypeBuilder<LoadingScreenController>& t) {
  t.Field("targetObject", &LoadingScreenController::targetObject).Header("Target");
  t.Field("objectsToActivate", &LoadingScreenController::objectsToActivate).Header("Sequential Activation");
  t.Field("delayBetweenObjects", &LoadingScreenController::delayBetweenObjects);
  t.Field("hideObjectsOnStart", &LoadingScreenController::hideObjectsOnStart);
  t.Field("autoActivateOnStart", &LoadingScreenController::autoActivateOnStart).Header("Auto Activation");
  t.Field("autoActivateStartDelay", &LoadingScreenController::autoActivateStartDelay);
  t.Field("progressBar", &LoadingScreenController::progressBar).Header("Progress Bar");
  t.Field("progressText", &LoadingScreenController::progressText);
  t.Field("smoothProgress", &LoadingScreenController::smoothProgress);
  t.Field("progressSmoothSpeed", &LoadingScreenController::progressSmoothSpeed);
  t.Field("minDelay", &LoadingScreenController::minDelay).Header("Delay Settings");
  t.Field("hideDelay", &LoadingScreenController::hideDelay);
  t.Field("primaryLocks", &LoadingScreenController::primaryLocks).Header("Lock Layers");
  t.Field("secondaryLocks", &LoadingScreenController::secondaryLocks);
  t.Field("hasAnyPrimaryEverLocked", &LoadingScreenController::hasAnyPrimaryEverLocked).Private();
  t.Field("hasAnySecondaryEverLocked", &LoadingScreenController::hasAnySecondaryEverLocked).Private();
  t.Field("showTimestamp", &LoadingScreenController::showTimestamp).Private();
  t.Field("targetProgress", &LoadingScreenController::targetProgress).Private();
  t.Field("currentDisplayProgress", &LoadingScreenController::currentDisplayProgress).Private();
  t.Field("activatedCount", &LoadingScreenController::activatedCount).Private();
  t.Event("OnVisibilityChanged", &LoadingScreenController::OnVisibilityChanged);
  t.Event("OnPrimaryLoadCompleted", &LoadingScreenController::OnPrimaryLoadCompleted);
  t.Event("OnAllLoadCompleted", &LoadingScreenController::OnAllLoadCompleted);
  t.Event("OnActivationCompleted", &LoadingScreenController::OnActivationCompleted);
  t.Event("OnProgressChanged", &LoadingScreenController::OnProgressChanged);
  t.Method("Show", &LoadingScreenController::Show);
  t.Method("Hide", &LoadingScreenController::Hide);
  t.Method("SetVisible", &LoadingScreenController::SetVisible, {"isVisible"});
  t.Method("Toggle", &LoadingScreenController::Toggle);
  t.Method("SetTarget", &LoadingScreenController::SetTarget, {"obj"});
  t.Method("LockPrimary", &LoadingScreenController::LockPrimary, {"obj"});
  t.Method("UnlockPrimary", &LoadingScreenController::UnlockPrimary, {"obj"});
  t.Method("LockSecondary", &LoadingScreenController::LockSecondary, {"obj"});
  t.Method("UnlockSecondary", &LoadingScreenController::UnlockSecondary, {"obj"});
  t.Method("Lock", &LoadingScreenController::Lock, {"obj"});
  t.Method("Unlock", &LoadingScreenController::Unlock, {"obj"});
  t.Method("ClearAllLocks", &LoadingScreenController::ClearAllLocks);
  t.Method("GetLockedCount", &LoadingScreenController::GetLockedCount);
  t.Method("GetAllLockedObjects", &LoadingScreenController::GetAllLockedObjects);
  t.Method("ResetLoadState", &LoadingScreenController::ResetLoadState);
  t.Method("HideAllActivationObjects", &LoadingScreenController::HideAllActivationObjects);
  t.Method("StartSequentialActivation", &LoadingScreenController::StartSequentialActivation);
  t.Method("ActivateAllImmediate", &LoadingScreenController::ActivateAllImmediate);
  t.Method("StopActivation", &LoadingScreenController::StopActivation);
  t.Method("ResetActivation", &LoadingScreenController::ResetActivation);
  t.Method("SetProgressManual", &LoadingScreenController::SetProgressManual, {"value"});
  t.Method("GetProgress", &LoadingScreenController::GetProgress);
}

SKATE_REGISTER_TYPE(LoadingScreenController)

}  // namespace skate
