/*
 * Catches the first click on its graphic, invokes an event, optionally hands the click to an
 * object underneath and records it in local storage under clickID. On later creations the stored
 * record is read back, and with disableAfterClick set the graphic stops catching raycasts, so
 * clicks reach what lies below without help. clickedBefore mirrors the record in memory and
 * decides whether a click is handled or ignored.
 */
#include "game/presentation/widgets/click_through_one_time_button.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/storage/local_storage.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace skate {
namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

void ClickThrough_OneTimeButton::OnCreate() {
  graphic = GetComponent<engine::Graphic>();
  // An authored clickID is kept. Otherwise the key is built from names: object Play in scene Menu
  // gives the prefix followed by "Menu_Play". Objects with equal names in one scene thus share a
  // record, and renaming the object or the scene starts a new one.
  if (clickID.empty()) {
    const engine::Scene* scene = sceneObject().scene();
    clickID = kKeyPrefix + (scene ? scene->name() : std::string()) + "_" + sceneObject().name();
  }
  // Only a stored 1 counts as clicked; a missing entry reads as 0, the same value ClearData
  // writes.
  clickedBefore = engine::LocalStorage::GetInt(clickID, 0) == 1;
  engine::Log::Info(fmt::format("[DEBUG] clickID={}, clickedBefore={}", clickID, BoolText(clickedBefore)), this);
  SetCatching(true);
  if (clickedBefore && disableAfterClick) {
    // Raised only when disableAfterClick is set too. Without it the graphic goes on catching
    // clicks, and OnPointerClick drops them.
    OnClickedBefored.Invoke();
    SetCatching(false);
    engine::Log::Info("[DEBUG] Đã click trước đó → Raycast disabled", this);
  }
}

void ClickThrough_OneTimeButton::SetCatching(bool on) {
  if (engine::Graphic* g = graphic.get()) g->setRaycastTarget(on);
}

void ClickThrough_OneTimeButton::OnPointerClick(engine::PointerEventData& data) {
  engine::Log::Info(fmt::format("[DEBUG] ============ OnPointerClick triggered! clickedBefore={} ============",
                                BoolText(clickedBefore)),
                    this);
  if (clickedBefore) {
    engine::Log::Info("[DEBUG] Đã click rồi, bỏ qua", this);
    return;
  }
  // Advanced ahead of each stage, so that the catch block can name the one an exception escaped
  // from.
  const char* step = "1";
  try {
    size_t listeners = OnClickOnce.persistentCount();
    engine::Log::Info(fmt::format("🔥 Step 1: Calling OnClickOnce event... (Listener count: {})", listeners), this);
    if (listeners > 0) {
      OnClickOnce.Invoke();
      engine::Log::Info("✅ OnClickOnce invoked successfully!", this);
    } else {
      engine::Log::Warning("⚠️ OnClickOnce event is EMPTY! No listeners attached!", this);
    }

    step = "2";
    if (passClickOnFirstTime) {
      engine::Log::Info("🔥 Step 2: Passing click to object below...", this);
      PassClickThroughToBelow(data);
    } else {
      engine::Log::Info("⚠️ Step 2: SKIPPED (passClickOnFirstTime = false)", this);
    }

    step = "3";
    engine::Log::Info("🔥 Step 3: Saving clicked state...", this);
    // Set only after the event and the hand-on have returned. An exception from either leaves the
    // click unrecorded, and the next click runs the whole sequence again.
    clickedBefore = true;
    engine::LocalStorage::SetInt(clickID, 1);
    engine::LocalStorage::Flush();

    step = "4";
    if (disableAfterClick && graphic) {
      // Needed even after a hand-on, because PassClickThroughToBelow switches catching back on
      // before it returns.
      SetCatching(false);
      engine::Log::Info("🔥 Step 4: Raycast DISABLED → Button sẽ nhận click trực tiếp từ giờ", this);
    } else {
      engine::Log::Info(fmt::format("⚠️ Step 4: SKIPPED (disableAfterClick = {}, graphic = {})",
                                    BoolText(disableAfterClick), graphic ? "OK" : "NULL"),
                        this);
    }
  } catch (const std::exception& e) {
    // No stack trace exists for a C++ exception; the step it escaped from stands in for one.
    engine::Log::Error(fmt::format("❌ EXCEPTION in OnPointerClick: {}\n  at step {} of the first click", e.what(), step),
                       this);
  }
  engine::Log::Info("[DEBUG] ============ OnPointerClick DONE ============", this);
}

void ClickThrough_OneTimeButton::PassClickThroughToBelow(engine::PointerEventData& data) {
  engine::Log::Info("[PassThrough] Starting pass-through process...", this);
  // Off just for the query, so that this graphic does not turn up among the hits, and on again
  // before any result is handled.
  SetCatching(false);
  engine::Log::Info("[PassThrough] Raycast temporarily disabled", this);
  std::vector<engine::RaycastResult> results;
  engine::EventSystem::Of(world()).RaycastAll(data, results);
  SetCatching(true);
  engine::Log::Info(fmt::format("[PassThrough] Found {} raycast results", results.size()), this);

  // Tries the hits in the order RaycastAll returned them and stops at the first that takes the
  // click. One that refuses, such as an object without a click handler, passes the search on to
  // the next.
  for (const engine::RaycastResult& result : results) {
    engine::SceneObject* target = result.object.get();
    if (!target) continue;
    engine::Log::Info(fmt::format("[PassThrough] Checking result: {} (depth: {})", target->name(), result.depth), this);
    // Handing the click to this same object could re-enter OnPointerClick while clickedBefore is
    // still false.
    if (target == &sceneObject()) {
      engine::Log::Info("[PassThrough] Skipping self", this);
      continue;
    }
    engine::Log::Info("✅✅✅ FOUND TARGET: " + target->name() + " ✅✅✅", this);
    if (HandOn(*target, data)) return;
  }
  engine::Log::Error(
      "❌❌❌ NO TARGET FOUND! Button dưới không được tìm thấy hoặc không có onClick listener! ❌❌❌", this);
}

// A usable Button gets its onClick invoked directly, while an object without a Button is offered
// the pointer event through its click handler. A Button that is disabled or not interactable is
// not tried the second way; it falls through to the warning, and false tells the caller to go on
// to the next hit.
bool ClickThrough_OneTimeButton::HandOn(engine::SceneObject& target, engine::PointerEventData& data) {
  if (auto* button = target.GetComponent<engine::Button>()) {
    if (button->isActiveAndEnabled() && button->IsInteractable()) {
      engine::Log::Info("[PassThrough] Found Button component, calling onClick directly", this);
      button->onClick.Invoke();
      return true;
    }
    // A locked button takes no tap, not even one handed on.
  } else if (engine::ExecuteEvents::Execute(&target, data, &engine::IPointerClickHandler::OnPointerClick)) {
    engine::Log::Info("✅ Click event executed on: " + target.name(), this);
    return true;
  }
  engine::Log::Warning("⚠️ ExecuteEvents returned FALSE for: " + target.name(), this);
  return false;
}

// Resets the flag in memory and in storage and catches raycasts again, so the next click counts as
// the first without the object being created anew.
void ClickThrough_OneTimeButton::ClearData() {
  clickedBefore = false;
  engine::LocalStorage::SetInt(clickID, 0);
  engine::LocalStorage::Flush();
  engine::Log::Info("[DEBUG] ClearData() — reset về FALSE", this);
  SetCatching(true);
}

void ClickThrough_OneTimeButton::Bind(engine::TypeBuilder<ClickThrough_OneTimeButton>& t) {
  t.Field("OnClickOnce", &ClickThrough_OneTimeButton::OnClickOnce);
  t.Field("OnClickedBefored", &ClickThrough_OneTimeButton::OnClickedBefored);
  t.Field("clickID", &ClickThrough_OneTimeButton::clickID);
  t.Field("passClickOnFirstTime", &ClickThrough_OneTimeButton::passClickOnFirstTime);
  t.Field("disableAfterClick", &ClickThrough_OneTimeButton::disableAfterClick);
  t.Field("clickedBefore", &ClickThrough_OneTimeButton::clickedBefore).Private();
  t.Field("graphic", &ClickThrough_OneTimeButton::graphic).Private();
  t.Method("ClearData", &ClickThrough_OneTimeButton::ClearData);
}

SKATE_REGISTER_TYPE(ClickThrough_OneTimeButton)

}  // namespace skate
