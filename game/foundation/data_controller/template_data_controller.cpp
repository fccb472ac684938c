/*
 * Logs a push of stats, then hands it on to the base DataController, and registers the controller
 * and its nested record for reflection.
 */
#include "game/foundation/data_controller/template_data_controller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void TemplateDataController::UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) {
  // Logged first, so the entry precedes whatever the base does with the record.
  LogPush(isInit);
  DataController::UpdateStats(std::move(newData), isInit);
}

void TemplateDataController::Bind(engine::TypeBuilder<TemplateDataController>& t) {
  t.Field("_default", &TemplateDataController::_default);
}

SKATE_REGISTER_TYPE(TemplateDataController)
SKATE_REGISTER_TYPE_NAMED(TemplateDataController::Data, "TemplateDataController::Data")

}  // namespace skate
