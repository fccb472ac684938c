/*
 * Links the data-controller base to three toggles. At creation the base's requests are routed to
 * the scene event; a record pushed in passes through the two-argument UpdateStats, which logs and
 * hands it to the base, while the override without arguments draws the record held.
 */
#include "game/presentation/settings_ui_controller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

// An unset toggle is skipped, so a panel may leave one out.
void Show(engine::Toggle* toggle, bool on) {
  if (toggle) toggle->setIsOn(on);
}

}  // namespace

void settings_ui_controller::OnCreate() {
  DataController::OnCreate();
  ForwardRequestsTo(_OnRequestUpdateData);
}

void settings_ui_controller::UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) {
  LogPush(isInit);
  // The record is moved into the base's parameter and newData is empty afterwards, so anything
  // that reads it must come before this line.
  DataController::UpdateStats(std::move(newData), isInit);
}

void settings_ui_controller::UpdateStats() {
  std::shared_ptr<Data> data = GetData<Data>();
  if (!data) {
    engine::Log::Warning("[settings_ui_controller] The settings record is missing or of another kind; the toggles "
                         "are left as they are.",
                         this);
    // Leaving here keeps the toggles' state and avoids reading flags through a null record.
    return;
  }
  Show(t_music.get(), data->isMusic);
  Show(t_sound.get(), data->isSound);
  Show(t_haptic.get(), data->isHaptic);
}

void settings_ui_controller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("isMusic", &Data::isMusic);
  t.Field("isSound", &Data::isSound);
  t.Field("isHaptic", &Data::isHaptic);
}

void settings_ui_controller::Bind(engine::TypeBuilder<settings_ui_controller>& t) {
  t.Field("_OnRequestUpdateData", &settings_ui_controller::_OnRequestUpdateData);
  t.Field("_default", &settings_ui_controller::_default);
  t.Field("t_music", &settings_ui_controller::t_music);
  t.Field("t_sound", &settings_ui_controller::t_sound);
  t.Field("t_haptic", &settings_ui_controller::t_haptic);
}

SKATE_REGISTER_TYPE(settings_ui_controller)
SKATE_REGISTER_TYPE_NAMED(settings_ui_controller::Data, "settings_ui_controller::Data")

}  // namespace skate
