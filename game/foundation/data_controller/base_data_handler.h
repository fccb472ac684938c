#pragma once
// A generic request-and-ready component: when enabled it asks for its data (OnRequestData with
// itself); whoever has the data hands it over with SetData, which stores it and announces it
// (OnDataReady). Registered per data type as "BaseDataHandler<TypeName>".

#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_builder.h"

namespace skate {

template <class T>
class BaseDataHandler : public engine::Behaviour {
 public:
  using Self = BaseDataHandler;
  using Super = engine::Behaviour;
  static const engine::TypeInfo* StaticType();
  const engine::TypeInfo* type() const override { return StaticType(); }

  engine::Callback<BaseDataHandler*> OnRequestData;
  engine::Callback<T> OnDataReady;

  void SetData(T newData) {
    data = newData;
    OnDataReady.Raise(std::move(newData));
  }
  T GetData() const { return data; }

  static void Bind(engine::TypeBuilder<BaseDataHandler>& t) {
    t.Field("data", &BaseDataHandler::data).Protected();
    t.Event("OnRequestData", &BaseDataHandler::OnRequestData);
    t.Event("OnDataReady", &BaseDataHandler::OnDataReady);
    t.Method("SetData", &BaseDataHandler::SetData, {"newData"});
    t.Method("GetData", &BaseDataHandler::GetData);
  }

 protected:
  void OnEnable() override { OnRequestData.Raise(this); }

  T data{};
};

template <class T>
const engine::TypeInfo* BaseDataHandler<T>::StaticType() {
  static engine::TypeInfo* info = nullptr;
  if (!info) {
    static const std::string name = "BaseDataHandler<" + engine::TypeOf<T>()->name() + ">";
    engine::detail::DefineType<BaseDataHandler<T>>(name.c_str(), info);
  }
  return info;
}

}  // namespace skate
