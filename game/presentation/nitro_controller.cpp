/*
 * Shows the nitro button in the state that fits the latest data record. A pushed record passes
 * through the base class, and the parameterless UpdateStats then reads it back and sets the
 * visibility of the button and its parts from the level index. Starting the countdown is a
 * separate path that does not touch the record.
 */
#include "game/presentation/nitro_controller.h"

#include <string>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

void SetActive(engine::SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

void nitro_controller::OnCreate() {
  DataController::OnCreate();
  // Passes the base class's data requests on to the wired event, through which the scene can
  // answer them.
  ForwardRequestsTo(requestUpdate);
}

void nitro_controller::UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) {
  LogPush(isInit);
  DataController::UpdateStats(std::move(newData), isInit);
}

void nitro_controller::UpdateStats() {
  std::shared_ptr<Data> data = GetData<Data>();
  if (!data) {
    engine::Log::Warning("[nitro_controller] The nitro record is missing or of another kind; the button is left as "
                         "it is.",
                         this);
    return;
  }
  ObjectVisibilityHandler* handler = visibilityHandler.get();
  // Level index 0 ends here, leaving the inner objects as they were; they are set again on the
  // next update that shows the button.
  if (data->current_level < kFirstShownLevel) {
    if (handler) handler->Hide();
    return;
  }
  if (handler) handler->Show();
  // Index 1 shows the lock alone; index 2 and above swap it for the counter and the ad offer. The
  // count text is written only when usable, so a locked button keeps its old text.
  const bool usable = data->current_level >= kFirstUsableLevel;
  SetActive(count.get(), usable);
  SetActive(watchAds.get(), usable);
  SetActive(lockObj.get(), !usable);
  if (usable && txt_count) txt_count->setText(std::to_string(data->nitro_count));
}

void nitro_controller::Active() {
  // With no countdown assigned, a use has no effect.
  if (cooldown_controller* countdown = active.get()) countdown->Active();
}

void nitro_controller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("nitro_count", &Data::nitro_count);
  t.Field("current_level", &Data::current_level);
}

void nitro_controller::Bind(engine::TypeBuilder<nitro_controller>& t) {
  using C = nitro_controller;
  t.Field("_default", &C::_default);
  t.Field("active", &C::active);
  t.Field("count", &C::count);
  t.Field("watchAds", &C::watchAds);
  t.Field("lockObj", &C::lockObj);
  t.Field("visibilityHandler", &C::visibilityHandler);
  t.Field("txt_count", &C::txt_count);
  t.Field("requestUpdate", &C::requestUpdate);
  t.Method("Active", &C::Active);
  t.Method("CallActive", &C::CallActive);
}

SKATE_REGISTER_TYPE(nitro_controller)
SKATE_REGISTER_TYPE_NAMED(nitro_controller::Data, "nitro_controller::Data")

}  // namespace skate
