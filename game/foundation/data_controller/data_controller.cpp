/*
 * Drives the record's life: a default is installed at creation, requests let an outside party
 * replace it, and each request or push ends in a redraw.
 */
#include "game/foundation/data_controller/data_controller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void DataController::OnCreate() {
  // A record stored in the scene wins over the default.
  if (!_data) _data = CreateDefaultData();
}

void DataController::OnStart() { RequestUpdateStats(); }

void DataController::OnEnable() { RequestUpdateStats(); }

void DataController::RequestUpdateStats() {
  // An answer writes _data inside this raise, so Init already sees it.
  OnRequestUpdateData.Raise(this, kDataFieldName);
  // Runs on every request, answered or not, so an override of Init must tolerate repeated calls
  // and a record that has not changed.
  Init();
  UpdateStats();
}

void DataController::UpdateStats(std::shared_ptr<Data> newData, bool isInit) {
  _data = std::move(newData);
  if (isInit) Init();
  // With no arguments this picks the virtual redraw, not this method again.
  UpdateStats();
}

void DataController::ForwardRequestsTo(engine::WiredEvent<engine::Component*, std::string>& wired) {
  // The lambda keeps a reference to the event, which must outlive this subscription; a second call
  // would add a second handler and forward each request twice.
  OnRequestUpdateData += [&wired](engine::Component* requester, std::string fieldName) {
    wired.Invoke(requester, std::move(fieldName));
  };
}

void DataController::LogPush(bool isInit) const {
  engine::Log::Info(std::string("UpdateStats_______________________UpdateStats______") + (isInit ? "True" : "False"),
                    this);
}

void DataController::Bind(engine::TypeBuilder<DataController>& t) {
  t.Field("_data", &DataController::_data);
  t.Event("OnRequestUpdateData", &DataController::OnRequestUpdateData);
  t.Method("UpdateStats", engine::Overload<std::shared_ptr<Data>, bool>(&DataController::UpdateStats),
           {"newData", "isInit"});
  // The cast picks the plain getter over the template of the same name.
  t.Method("GetData", static_cast<std::shared_ptr<Data> (DataController::*)() const>(&DataController::GetData));
}

SKATE_REGISTER_TYPE(DataController)
SKATE_REGISTER_TYPE_NAMED(DataController::Data, "DataController::Data")

}  // namespace skate
