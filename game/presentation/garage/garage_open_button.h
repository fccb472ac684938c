#pragma once
// The base of the two buttons outside the garage (bt_shop_controller, bt_upgrade_controller): a tap
// hides the screen the button stands on, shows the garage and switches it to the button's tab with
// forcing, and clears the new-item badge of its record.
//
// Like every DataController it pulls its record at every enable, but not at its first frame, where it
// hooks its button instead. No code sets the record's is_new and no data center answers the pull, so
// the badge shows what the scene authored until the first tap clears it (in memory only).

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/button.h"
#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class ui_tab_controller;

class GarageOpenButton : public DataController {
  SKATE_TYPE(GarageOpenButton, DataController)

 public:
  // The record of both buttons (each declares its own type deriving from this one).
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    bool is_new = false;  // the badge shows

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  engine::Ref<engine::SceneObject> garage_obj;
  engine::Ref<ui_tab_controller> garage;
  engine::Ref<engine::SceneObject> obj_to_hide;  // the screen the button stands on
  engine::Ref<engine::SceneObject> new_indicator;

  using DataController::UpdateStats;

  // Opens the garage on the button's tab.
  void OnClick();

  static void Bind(engine::TypeBuilder<GarageOpenButton>& t);

 protected:
  GarageOpenButton() = default;

  virtual engine::Button* OpenButton() const = 0;
  virtual int Tab() const = 0;
  // What a tap on the button runs.
  virtual void OnTap() { OnClick(); }

  void OnStart() override;
  void UpdateStats() override;
};

}  // namespace skate
