#pragma once
// The base of screen and data components that show one data record. The component pulls its record:
// whenever it is enabled, and again at its first frame, it raises OnRequestUpdateData(itself, "_data");
// whoever answers writes a record into the field named "_data" by reflection during that call, and the
// component then sets itself up (Init) and redraws (UpdateStats()). Changes come the other way through
// UpdateStats(data, isInit).
//
// The two UpdateStats share a name: a derived class that overrides one of them brings the other back
// into view with `using DataController::UpdateStats;`.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/wired_event.h"

namespace skate {

class DataController : public engine::Behaviour {
  SKATE_TYPE(DataController, engine::Behaviour)

 public:
  // The base of every record pushed to or pulled by a DataController; each derived component
  // declares its own nested Data deriving from it.
  class Data : public engine::Record {
    SKATE_TYPE(Data, engine::Record)
  };

  // The name of the field a request asks the answering side to fill: the record's own field.
  static constexpr const char* kDataFieldName = "_data";

  std::shared_ptr<Data> _data;  // the current record; may be empty or hold a derived record
  engine::Callback<engine::Component*, std::string> OnRequestUpdateData;

  // Stores the record (also an empty one), runs Init when isInit, then redraws.
  virtual void UpdateStats(std::shared_ptr<Data> newData, bool isInit);
  std::shared_ptr<Data> GetData() const { return _data; }

  static void Bind(engine::TypeBuilder<DataController>& t);

 protected:
  DataController() = default;

  // Installs the default record when the scene stored none.
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;

  virtual void Init() {}         // one-time set-up of the view from _data
  virtual void UpdateStats() {}  // redraw from _data
  virtual std::shared_ptr<Data> CreateDefaultData() = 0;

  // Hands every request of this component on to an editor-wired event, which the scene routes to
  // the answering side. Called once, when the component is created.
  void ForwardRequestsTo(engine::WiredEvent<engine::Component*, std::string>& wired);
  // The screens' common log line of a push.
  void LogPush(bool isInit) const;

  // The record when it is a T (or derived from it), else empty.
  template <class T>
  std::shared_ptr<T> GetData() const {
    return std::dynamic_pointer_cast<T>(_data);
  }

 private:
  void RequestUpdateStats();
};

}  // namespace skate
