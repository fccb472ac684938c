#pragma once
// The garage's three tabs: a button, a content object and an icon each. Switching to a tab styles its
// button and icon as selected (the others as deselected), shows its content, hides the others' and
// raises the tab's event. One frame after every enable the current tab's event is raised again, so
// what the scene binds to it follows each opening of the garage.

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace skate {

class ui_tab_controller : public engine::Behaviour {
  SKATE_TYPE(ui_tab_controller, engine::Behaviour)

 public:
  engine::Ref<engine::Button> btn_tab1;
  engine::Ref<engine::SceneObject> tab1_content;
  engine::Ref<engine::Image> icon_tab1;
  engine::Ref<engine::Sprite> spr_icon_tab1_selected;
  engine::Ref<engine::Sprite> spr_icon_tab1_deselected;
  engine::Ref<engine::Button> btn_tab2;
  engine::Ref<engine::SceneObject> tab2_content;
  engine::Ref<engine::Image> icon_tab2;
  engine::Ref<engine::Sprite> spr_icon_tab2_selected;
  engine::Ref<engine::Sprite> spr_icon_tab2_deselected;
  engine::Ref<engine::Button> btn_tab3;
  engine::Ref<engine::SceneObject> tab3_content;
  engine::Ref<engine::Image> icon_tab3;
  engine::Ref<engine::Sprite> spr_icon_tab3_selected;
  engine::Ref<engine::Sprite> spr_icon_tab3_deselected;
  engine::Ref<engine::Sprite> spr_selected_bg;    // the selected tab button's own image
  engine::Ref<engine::Sprite> spr_deselected_bg;
  engine::Color selected_text_color{0, 0, 0, 1};
  engine::Color deselected_text_color{1, 1, 1, 1};
  engine::Callback<> onTab1Selected;
  engine::Callback<> onTab2Selected;
  engine::Callback<> onTab3Selected;
  int currentTab = 0;  // 1 to 3; 0 before the first switch

  // Switches to tab `index` (1 to 3; any other deselects all three and raises nothing). Switching
  // to the current tab does nothing unless forced.
  void SwitchTab(int index, bool forceUpdate);
  int GetCurrentTab() const { return currentTab; }

  static void Bind(engine::TypeBuilder<ui_tab_controller>& t);

 protected:
  void OnStart() override;
  void OnEnable() override;

 private:
  struct Tab {
    engine::Ref<engine::Button> ui_tab_controller::*button;
    engine::Ref<engine::SceneObject> ui_tab_controller::*content;
    engine::Ref<engine::Image> ui_tab_controller::*icon;
    engine::Ref<engine::Sprite> ui_tab_controller::*selectedIcon;
    engine::Ref<engine::Sprite> ui_tab_controller::*deselectedIcon;
    engine::Callback<> ui_tab_controller::*selected;
  };
  static const Tab kTabs[3];

  void Restyle(const Tab& tab, bool selected);
  const engine::Callback<>* EventOf(int index) const;
  engine::Routine RaiseCurrentTabNextFrame();

  engine::RoutineHandle _pendingTabEvent;
};

}  // namespace skate
