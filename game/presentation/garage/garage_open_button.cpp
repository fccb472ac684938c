/*
 * Opens the garage from a button that a derived class supplies through OpenButton and Tab. OnStart
 * hooks that button to OnTap, which runs OnClick unless overridden; OnClick swaps the screens,
 * selects the tab and redraws the badge through UpdateStats.
 */
#include "game/presentation/garage/garage_open_button.h"

#include "engine/reflect/type_builder.h"
#include "game/presentation/garage/ui_tab_controller.h"

namespace skate {

void GarageOpenButton::OnStart() {
  if (engine::Button* button = OpenButton()) button->onClick.AddListener(this, &GarageOpenButton::OnTap);
}

void GarageOpenButton::UpdateStats() {
  auto data = GetData<Data>();
  engine::SceneObject* badge = new_indicator.get();
  // Without a record the badge keeps its present state instead of being hidden.
  if (data && badge) badge->SetActive(data->is_new);
}

void GarageOpenButton::OnClick() {
  if (engine::SceneObject* screen = obj_to_hide.get()) screen->SetActive(false);
  if (engine::SceneObject* layer = garage_obj.get()) layer->SetActive(true);
  // Forced, because the wanted tab may already be the current one, and an unforced switch would
  // then return without styling it or raising its event.
  if (ui_tab_controller* tabs = garage.get()) tabs->SwitchTab(Tab(), true);
  auto data = GetData<Data>();
  if (data && data->is_new) {
    // Cleared before UpdateStats, which reads the flag from the same record to hide the badge.
    data->is_new = false;
    UpdateStats();
  }
}

void GarageOpenButton::Data::Bind(engine::TypeBuilder<Data>& t) { t.Field("is_new", &Data::is_new); }

void GarageOpenButton::Bind(engine::TypeBuilder<GarageOpenButton>& t) {
  t.Field("garage_obj", &GarageOpenButton::garage_obj);
  t.Field("garage", &GarageOpenButton::garage);
  t.Field("obj_to_hide", &GarageOpenButton::obj_to_hide);
  t.Field("new_indicator", &GarageOpenButton::new_indicator);
  t.Method("OnClick", &GarageOpenButton::OnClick);
}

SKATE_REGISTER_TYPE(GarageOpenButton)
SKATE_REGISTER_TYPE_NAMED(GarageOpenButton::Data, "GarageOpenButton::Data")

}  // namespace skate
