/*
 * Shows how close a character is to being unlocked, as a mask that shrinks while a percentage
 * rises. show() puts up the character's pictures and reports success or failure; startAnim() sets
 * a flag, and OnUpdate then eases last_progress toward Progress() and draws it through updateUI().
 * On arrival onAnimEnd is raised, followed by unlockFull or unlockNotFull. last_progress and
 * last_index outlive a showing, so the same character's meter goes on from where it stood.
 */
#include "game/presentation/unlock_charactor_ui_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/rect_transform.h"

namespace skate {
namespace {

void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

void SetActive(engine::Component* c, bool on) {
  if (c) c->sceneObject().SetActive(on);
}

// Halves go to the even neighbour (12.5 % shows 12 %, 37.5 % shows 38 %).
int Percent(float progress) { return static_cast<int>(std::nearbyint(progress * 100.0f)); }

}  // namespace

// clear_count holds the clears still to make and counts down: 6 left of 8 gives (8 - 6) / 8 =
// 0.25.
float UnlockCharactorUIController::Progress(const Charactor& c) {
  // No clears to count: the meter is full at once rather than 0 / 0.
  if (c.max_clear_count <= 0) return 1.0f;
  // The clear count is saved: an edited save must not push the meter outside empty and full.
  float made = static_cast<float>(c.max_clear_count - c.clear_count) / static_cast<float>(c.max_clear_count);
  // 10 left of 8 would give -0.25 and becomes 0; -1 left would give 1.125 and becomes 1.
  return std::clamp(made, 0.0f, 1.0f);
}

void UnlockCharactorUIController::startAnim() {
  // Ignored while the scan wrapper is unset or hidden, so the animation does not run unseen.
  if (!scan_wrapper || !scan_wrapper->activeInHierarchy()) return;
  start_anim = true;
  engine::Log::Info("startAnim");
}

void UnlockCharactorUIController::show() {
  engine::Log::Info("Show_EndOfFrame");
  const Charactor* c = current_need_to_unlock_charactor.get();
  if (current_need_to_unlock_charactor_index < 0 || !c) {
    // A negative index means no character is in progress, which is an ordinary failure without a
    // warning; an index without its character is logged.
    if (current_need_to_unlock_charactor_index >= 0)
      engine::Log::Warning("[UnlockCharactorUIController] show: character " +
                               std::to_string(current_need_to_unlock_charactor_index) +
                               " is in progress but none was handed over.",
                           this);
    engine::Log::Info("Show_EndOfFrame_faild");
    show_failed.Invoke();
    return;
  }
  if (bg) bg->setSprite(c->charactor_thumbnail.get());
  if (value) value->setSprite(c->charactor_thumbnail_mask.get());
  show_ok.Invoke();
  // Another character starts from an empty meter; the same one keeps what was drawn last time.
  if (last_index != current_need_to_unlock_charactor_index) {
    last_progress = 0;
    last_index = current_need_to_unlock_charactor_index;
    // Draws the empty meter at once; with finish false neither unlock event is raised.
    updateUI(false, false);
  }
  SetActive(scan.get(), true);
  Done();
}

void UnlockCharactorUIController::Done() {
  const Charactor* c = current_need_to_unlock_charactor.get();
  bool unlocked = c && c->isUnlocked;
  // The tick and the percentage exclude each other; with no character the percentage is shown.
  SetActive(tick.get(), unlocked);
  SetActive(txt.get(), !unlocked);
}

void UnlockCharactorUIController::OnUpdate() {
  if (!start_anim) return;
  const Charactor* c = current_need_to_unlock_charactor.get();
  if (!c) {
    start_anim = false;  // nothing to count toward
    return;
  }
  // The gap below is signed, so a target lower than the meter also counts as arrived: the meter
  // drops to it at once instead of easing down.
  float target = Progress(*c);
  // A character with no clears to count has nothing to ease toward: it ends full at once.
  if (c->max_clear_count <= 0 || target - last_progress < kArrivedGap) {
    start_anim = false;
    // Easing only nears the target, so the exact value is stored here; the full-meter test in
    // updateUI relies on it.
    last_progress = target;
    onAnimEnd.Invoke();
    // The second argument turns on the extra notice when exactly one clear is left.
    updateUI(true, c->clear_count == 1);
    return;
  }
  // Covers a fixed share of the remaining gap per frame, so the motion slows toward the end and
  // its pace depends on the frame rate.
  last_progress += (target - last_progress) * kEaseShare;
  updateUI(false, false);
}

void UnlockCharactorUIController::updateUI(bool finish, bool last) {
  const float p = last_progress;
  // The fill is the part still covered: progress 0.25 leaves 0.75 of the mask.
  if (value) value->setFillAmount(1 - p);
  if (scan_zone) scan_zone->setFillAmount(1 - p);
  if (scan_wrapper && value) {
    engine::Vec3 at = scan_wrapper->transform().localPosition();
    // Moves the scan line up with the progress: a mask 200 high at 0.25 puts it at 50.
    at.y = p * value->rectTransform().rect().height;
    scan_wrapper->transform().setLocalPosition(at);
  }
  const int pct = Percent(p);
  if (txt) txt->setText(std::to_string(pct) + "%");
  SetActive(lastObj.get(), last);
  // Taken from the rounded percentage so that the two texts add up to 100: progress 0.875 shows 88
  // % and 12 %.
  if (last && last_text) last_text->setText(std::to_string(100 - pct) + "%");
  if (!finish) return;
  // An exact comparison works because a full meter is assigned 1.0f by Progress and not reached by
  // easing. An 0.999 would show 100 % yet count as not full.
  if (p == 1.0f) {
    SetActive(scan.get(), false);
    unlockFull.Invoke();
  } else {
    SetActive(scan.get(), true);
    unlockNotFull.Invoke();
  }
}

void UnlockCharactorUIController::Bind(engine::TypeBuilder<UnlockCharactorUIController>& t) {
  using C = UnlockCharactorUIController;
  t.Field("current_need_to_unlock_charactor", &C::current_need_to_unlock_charactor);
  t.Field("current_need_to_unlock_charactor_index", &C::current_need_to_unlock_charactor_index);
  t.Field("bg", &C::bg);
  t.Field("value", &C::value);
  t.Field("txt", &C::txt);
  t.Field("scan", &C::scan);
  t.Field("scan_zone", &C::scan_zone);
  t.Field("scan_wrapper", &C::scan_wrapper);
  t.Field("tick", &C::tick);
  t.Field("lastObj", &C::lastObj);
  t.Field("last_text", &C::last_text);
  t.Field("show_ok", &C::show_ok);
  t.Field("show_failed", &C::show_failed);
  t.Field("start_anim", &C::start_anim);
  t.Field("last_progress", &C::last_progress);
  t.Field("last_index", &C::last_index);
  t.Field("onAnimEnd", &C::onAnimEnd);
  t.Field("unlockFull", &C::unlockFull);
  t.Field("unlockNotFull", &C::unlockNotFull);
  t.Method("startAnim", &C::startAnim);
  t.Method("show", &C::show);
  t.Method("Done", &C::Done);
}

SKATE_REGISTER_TYPE(UnlockCharactorUIController)

}  // namespace skate
